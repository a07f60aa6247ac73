// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/WordForms.h"

#include "okonh/Encoding.h"

#include <array>
#include <libstemmer.h>
#include <stdexcept>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace okonh {
namespace {

// Every Windows-1251 byte is one BMP code point, so a byte offset is also a UTF-16 offset and
// folding byte by byte cannot change where a word begins or ends.
struct ByteForms {
    std::array<char16_t, 256> unit{};
    std::array<char, 256> folded{};
    // Cyrillic code points back to bytes: stems are converted back at every new word.
    static constexpr char32_t kCyrillicFirst = 0x0400, kCyrillicLast = 0x045F;
    std::array<unsigned char, kCyrillicLast - kCyrillicFirst + 1> cyrillic{};
    std::array<std::string, 256> utf8; // what the stemmer reads
    ByteForms() {
        for (int b = 0; b < 256; ++b) {
            const std::string utf8 = Cp1251ToUtf8(std::string(1, static_cast<char>(b)));
            const icu::UnicodeString one = icu::UnicodeString::fromUTF8(
                icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
            const UChar32 cp = one.char32At(0);
            unit[static_cast<std::size_t>(b)] = static_cast<char16_t>(cp);
            this->utf8[static_cast<std::size_t>(b)] = utf8;
            if (cp >= static_cast<UChar32>(kCyrillicFirst) &&
                cp <= static_cast<UChar32>(kCyrillicLast))
                cyrillic[static_cast<std::size_t>(cp) - kCyrillicFirst] =
                    static_cast<unsigned char>(b);
            UChar32 f = u_foldCase(cp, U_FOLD_CASE_DEFAULT);
            if (f == 0x0451) // ё
                f = 0x0435;  // е
            std::string out;
            icu::UnicodeString(f).toUTF8String(out);
            const std::string back = HasCp1251Form(out) ? Utf8ToCp1251(out) : std::string();
            folded[static_cast<std::size_t>(b)] = back.size() == 1 ? back[0] : static_cast<char>(b);
        }
    }
};

const ByteForms& Bytes() {
    static const ByteForms forms;
    return forms;
}

// Loading the rules is the slow part; copies of a loaded iterator are cheap.
std::unique_ptr<icu::BreakIterator> NewWordBreaks() {
    static const std::unique_ptr<icu::BreakIterator> loaded = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createWordInstance(icu::Locale("ru"), status));
        if (U_FAILURE(status))
            it.reset();
        return it;
    }();
    if (!loaded)
        throw std::runtime_error("ICU's word break rules are not available");
    return std::unique_ptr<icu::BreakIterator>(loaded->clone());
}

} // namespace

struct WordForms::Impl {
    std::unique_ptr<icu::BreakIterator> breaks = NewWordBreaks();
    sb_stemmer* stemmer = sb_stemmer_new("russian", "UTF_8");
    std::string word; // the UTF-8 form of the word being stemmed; kept to spare allocations
    Impl() {
        if (stemmer == nullptr)
            throw std::runtime_error("the Snowball Russian stemmer is not available");
    }
    ~Impl() { sb_stemmer_delete(stemmer); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
};

WordForms::WordForms() : m(std::make_unique<Impl>()) {}
WordForms::~WordForms() = default;
WordForms::WordForms(WordForms&&) noexcept = default;
WordForms& WordForms::operator=(WordForms&&) noexcept = default;

std::vector<TextWord> WordForms::Split(std::string_view cp1251) {
    std::vector<TextWord> words;
    Visit(cp1251, [&](std::size_t offset, std::size_t length, bool number) {
        TextWord word{offset, length, number, {}};
        Fold(cp1251.substr(offset, length), word.folded);
        words.push_back(std::move(word));
    });
    return words;
}

char WordForms::Fold(char cp1251) {
    return Bytes().folded[static_cast<unsigned char>(cp1251)];
}

void WordForms::Fold(std::string_view cp1251, std::string& out) {
    const auto& table = Bytes().folded;
    const std::size_t at = out.size();
    out.resize(at + cp1251.size());
    for (std::size_t i = 0; i < cp1251.size(); ++i)
        out[at + i] = table[static_cast<unsigned char>(cp1251[i])];
}

void WordForms::Visit(std::string_view cp1251,
                      const std::function<void(std::size_t, std::size_t, bool)>& visit) {
    if (cp1251.empty())
        return;
    const ByteForms& bytes = Bytes();
    const auto size = static_cast<int32_t>(cp1251.size());
    icu::UnicodeString text;
    char16_t* buffer = text.getBuffer(size);
    for (int32_t i = 0; i < size; ++i)
        buffer[i] = bytes.unit[static_cast<unsigned char>(cp1251[static_cast<std::size_t>(i)])];
    text.releaseBuffer(size);

    icu::BreakIterator& it = *m->breaks;
    it.setText(text);
    int32_t start = it.first();
    for (int32_t end = it.next(); end != icu::BreakIterator::DONE; start = end, end = it.next()) {
        const int32_t status = it.getRuleStatus();
        if (status < UBRK_WORD_NUMBER)
            continue; // blanks, punctuation, symbols
        visit(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start),
              status < UBRK_WORD_NUMBER_LIMIT);
    }
    // The iterator refers to its text without copying it, and this text goes now.
    static const icu::UnicodeString kNoText;
    it.setText(kNoText);
}

std::string WordForms::Stem(std::string_view folded) {
    const ByteForms& bytes = Bytes();
    std::string& utf8 = m->word;
    utf8.clear();
    for (const char c : folded)
        utf8 += bytes.utf8[static_cast<unsigned char>(c)];
    const sb_symbol* stem = sb_stemmer_stem(
        m->stemmer, reinterpret_cast<const sb_symbol*>(utf8.data()), static_cast<int>(utf8.size()));
    if (stem == nullptr) // out of memory inside the stemmer
        return {};
    const std::string_view out(reinterpret_cast<const char*>(stem),
                               static_cast<std::size_t>(sb_stemmer_length(m->stemmer)));
    // Two-byte Cyrillic and ASCII by table; anything else through the general conversion.
    std::string cp1251;
    cp1251.reserve(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (b < 0x80) {
            cp1251 += static_cast<char>(b);
            continue;
        }
        if ((b & 0xE0) == 0xC0 && i + 1 < out.size()) {
            const char32_t cp = (static_cast<char32_t>(b & 0x1F) << 6) |
                                (static_cast<unsigned char>(out[i + 1]) & 0x3F);
            if (cp >= ByteForms::kCyrillicFirst && cp <= ByteForms::kCyrillicLast &&
                bytes.cyrillic[cp - ByteForms::kCyrillicFirst] != 0) {
                cp1251 += static_cast<char>(bytes.cyrillic[cp - ByteForms::kCyrillicFirst]);
                ++i;
                continue;
            }
        }
        return Utf8ToCp1251(out);
    }
    return cp1251;
}

} // namespace okonh
