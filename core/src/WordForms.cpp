// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/WordForms.h"

#include "okonh/Encoding.h"
#include "okonh/Messages.h"

#include <algorithm>
#include <array>
#include <libstemmer.h>
#include <stdexcept>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unordered_set>

namespace okonh {
namespace {

// Every Windows-1251 byte is one BMP code point, so a byte offset is also a UTF-16 offset and
// folding byte by byte cannot change where a word begins or ends.
struct ByteForms {
    // One UTF-16 unit per byte: Visit copies a text through this table, so a boundary ICU finds at
    // unit n lies at byte n of the input.
    std::array<char16_t, 256> unit{};
    // The lower-case byte for each byte, with ё turned into е. Each entry is exactly one byte, so
    // folding keeps a word's length.
    std::array<char, 256> folded{};
    // Cyrillic code points back to bytes: stems are converted back at every new word.
    static constexpr char32_t kCyrillicFirst = 0x0400, kCyrillicLast = 0x045F;
    // Indexed by code point minus 0x0400; 0 means that no byte stands for the code point.
    std::array<unsigned char, kCyrillicLast - kCyrillicFirst + 1> cyrillic{};
    std::array<std::string, 256> utf8;    // what the stemmer reads
    // Wider than the reverse table above: ґ (U+0491) counts as a letter here but has no entry
    // there.
    std::array<bool, 256> cyrillic1251{}; // a Cyrillic letter
    std::array<bool, 256> alpha{};
    std::array<char, 256> asCyrillic{}; // a Latin letter that looks like a Cyrillic one, else 0
    ByteForms() {
        // An int counter, as an unsigned char would wrap to 0 after 255 and never end the loop.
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
            // Case goes first and ё second, so that Ё becomes ё and then е as well.
            UChar32 f = u_foldCase(cp, U_FOLD_CASE_DEFAULT);
            if (f == 0x0451) // ё
                f = 0x0435;  // е
            std::string out;
            icu::UnicodeString(f).toUTF8String(out);
            // A byte whose folded form does not come back as exactly one byte folds to itself.
            const std::string back = HasCp1251Form(out) ? Utf8ToCp1251(out) : std::string();
            folded[static_cast<std::size_t>(b)] = back.size() == 1 ? back[0] : static_cast<char>(b);
            alpha[static_cast<std::size_t>(b)] = u_isalpha(cp) != 0;
            cyrillic1251[static_cast<std::size_t>(b)] =
                u_isalpha(cp) != 0 && cp >= 0x0400 && cp <= 0x04FF;
        }
        // Only the letters that cannot be told apart from Cyrillic ones in print.
        const std::string latin = "aceopxyABCEHKMOPTXY";
        // Runs in step with `latin`: the k-th letters of both make a pair, so a letter added to
        // one needs its twin at the same place in the other.
        const std::string cyrillicForms = Utf8ToCp1251("асеорхуАВСЕНКМОРТХУ");
        for (std::size_t k = 0; k < latin.size(); ++k)
            asCyrillic[static_cast<unsigned char>(latin[k])] = cyrillicForms[k];
    }
};

// Built at the first call and only read afterwards, so every WordForms object shares it.
const ByteForms& Bytes() {
    static const ByteForms forms;
    return forms;
}

// Loading the rules is the slow part; copies of a loaded iterator are cheap.
std::unique_ptr<icu::BreakIterator> NewWordBreaks() {
    // A failed load is kept too: the pointer stays null, and later calls throw without trying
    // again.
    static const std::unique_ptr<icu::BreakIterator> loaded = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createWordInstance(icu::Locale("ru"), status));
        // Only errors count here; an ICU warning, such as falling back to default rules, still
        // leaves a usable iterator.
        if (U_FAILURE(status))
            it.reset();
        return it;
    }();
    if (!loaded)
        throw std::runtime_error(Msg("ICU's word break rules are not available"));
    // An iterator holds its own text and position, so each caller gets one to itself and the
    // loaded one is never moved.
    return std::unique_ptr<icu::BreakIterator>(loaded->clone());
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A run of digits glued to a word («обувь17») is a code beside a word, not part of it.
void VisitWord(std::string_view text, std::size_t offset, std::size_t length, bool number,
               const std::function<void(std::size_t, std::size_t, bool)>& visit) {
    const ByteForms& bytes = Bytes();
    const std::string_view word = text.substr(offset, length);
    const auto isAlpha = [&](char c) { return bytes.alpha[static_cast<unsigned char>(c)]; };
    // Without both a digit and a letter there is nothing to part: the word goes on whole with
    // ICU's own verdict, so «3.14» stays one number.
    if (std::none_of(word.begin(), word.end(), IsDigit) ||
        std::none_of(word.begin(), word.end(), isAlpha)) {
        visit(offset, length, number);
        return;
    }
    // Cuts the word into runs of digits and of non-digits. «обувь17» at offset 10 gives (10, 5,
    // false) and (15, 2, true); `number` is not used here, as each run decides for itself.
    for (std::size_t i = 0; i < word.size();) {
        std::size_t end = i + 1;
        const bool digits = IsDigit(word[i]);
        while (end < word.size() && IsDigit(word[end]) == digits)
            ++end;
        if (digits) {
            visit(offset + i, end - i, true);
        } else {
            // The marks that joined the parts («т.17») are not part of a word.
            std::size_t from = i, to = end;
            while (from < to && !isAlpha(word[from]))
                ++from;
            while (to > from && !isAlpha(word[to - 1]))
                --to;
            // A run of marks alone, such as the point between two numbers, trims to nothing and is
            // not reported.
            if (from < to)
                visit(offset + from, to - from, false);
        }
        i = end;
    }
}

} // namespace

// The iterator and stemmer with their working state. Visit and Stem change it, so one object must
// not serve two threads at once.
struct WordForms::Impl {
    // Declared before the stemmer, hence made first: if this throws, there is no stemmer yet that
    // would stay unfreed.
    std::unique_ptr<icu::BreakIterator> breaks = NewWordBreaks();
    // The encoding must match the `utf8` table, from which Stem builds the stemmer's input.
    sb_stemmer* stemmer = sb_stemmer_new("russian", "UTF_8");
    std::string word; // the UTF-8 form of the word being stemmed; kept to spare allocations
    Impl() {
        if (stemmer == nullptr)
            throw std::runtime_error(Msg("the Snowball Russian stemmer is not available"));
    }
    ~Impl() { sb_stemmer_delete(stemmer); }
    // A copy would hold the same raw stemmer pointer and delete it a second time.
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
};

WordForms::WordForms() : m(std::make_unique<Impl>()) {}
WordForms::~WordForms() = default;
// A moved-from object has no Impl: it may be assigned to or destroyed, but Split, Visit and Stem
// need one.
WordForms::WordForms(WordForms&&) noexcept = default;
WordForms& WordForms::operator=(WordForms&&) noexcept = default;

// Offsets and lengths count bytes of `cp1251`, while `folded` holds the word as FoldWord leaves
// it, equally long.
std::vector<TextWord> WordForms::Split(std::string_view cp1251) {
    std::vector<TextWord> words;
    Visit(cp1251, [&](std::size_t offset, std::size_t length, bool number) {
        TextWord word{offset, length, number, {}};
        FoldWord(cp1251.substr(offset, length), word.folded);
        words.push_back(std::move(word));
    });
    return words;
}

char WordForms::Fold(char cp1251) {
    return Bytes().folded[static_cast<unsigned char>(cp1251)];
}

// Appends to `out` and keeps what it held. `cp1251` must not view `out` itself, as the resize may
// move its bytes.
void WordForms::Fold(std::string_view cp1251, std::string& out) {
    const auto& table = Bytes().folded;
    const std::size_t at = out.size();
    out.resize(at + cp1251.size());
    for (std::size_t i = 0; i < cp1251.size(); ++i)
        out[at + i] = table[static_cast<unsigned char>(cp1251[i])];
}

void WordForms::FoldWord(std::string_view cp1251, std::string& out) {
    const ByteForms& bytes = Bytes();
    const std::size_t at = out.size();
    Fold(cp1251, out);
    const bool cyrillic = std::any_of(cp1251.begin(), cp1251.end(), [&](char c) {
        return bytes.cyrillic1251[static_cast<unsigned char>(c)];
    });
    // A word with no Cyrillic letter is taken as truly Latin: «COM» stays "com", while «Oбувь»
    // typed with a Latin O becomes «обувь».
    if (!cyrillic)
        return;
    // Looks up the original bytes, not the folded ones: Latin H has a Cyrillic twin but h has
    // none, so after folding the match would be lost. The twin is folded in its turn.
    for (std::size_t i = 0; i < cp1251.size(); ++i)
        if (const char c = bytes.asCyrillic[static_cast<unsigned char>(cp1251[i])]; c != 0)
            out[at + i] = bytes.folded[static_cast<unsigned char>(c)];
}

// Expects a word already folded: the list is in lower case and spelt with е («еще»), so «Ещё» as
// typed would not be found.
bool WordForms::IsStopWord(std::string_view folded) {
    static const std::unordered_set<std::string> words = [] {
        std::unordered_set<std::string> set;
        // Prepositions, conjunctions, particles and pronouns of Snowball's Russian stop list;
        // its numerals and words of degree (один, два, более, много) name things here.
        for (const char* w :
             {"и",       "в",      "во",      "не",     "что",    "он",      "на",     "я",
              "с",       "со",     "как",     "а",      "то",     "все",     "она",    "так",
              "его",     "но",     "да",      "ты",     "к",      "у",       "же",     "вы",
              "за",      "бы",     "по",      "только", "ее",     "мне",     "было",   "вот",
              "от",      "меня",   "еще",     "нет",    "о",      "из",      "ему",    "теперь",
              "когда",   "даже",   "ну",      "вдруг",  "ли",     "если",    "уже",    "или",
              "ни",      "быть",   "был",     "него",   "до",     "вас",     "нибудь", "опять",
              "уж",      "вам",    "ведь",    "там",    "потом",  "себя",    "ничего", "ей",
              "может",   "они",    "тут",     "где",    "есть",   "надо",    "ней",    "для",
              "мы",      "тебя",   "их",      "чем",    "была",   "сам",     "чтоб",   "без",
              "будто",   "чего",   "раз",     "тоже",   "себе",   "под",     "будет",  "ж",
              "тогда",   "кто",    "этот",    "того",   "потому", "этого",   "какой",  "совсем",
              "ним",     "здесь",  "этом",    "почти",  "мой",    "тем",     "чтобы",  "нее",
              "сейчас",  "были",   "куда",    "зачем",  "всех",   "никогда", "можно",  "при",
              "наконец", "об",     "хоть",    "после",  "над",    "тот",     "через",  "эти",
              "нас",     "про",    "всего",   "них",    "какая",  "разве",   "эту",    "моя",
              "впрочем", "свою",   "этой",    "перед",  "иногда", "том",     "нельзя", "такой",
              "им",      "всегда", "конечно", "всю",    "между"})
            set.insert(Utf8ToCp1251(w));
        return set;
    }();
    return words.count(std::string(folded)) != 0;
}

// `visit` must not call Visit or Split on the same object: they would give the shared iterator
// another text in the middle of this loop.
void WordForms::Visit(std::string_view cp1251,
                      const std::function<void(std::size_t, std::size_t, bool)>& visit) {
    if (cp1251.empty())
        return;
    const ByteForms& bytes = Bytes();
    const auto size = static_cast<int32_t>(cp1251.size());
    icu::UnicodeString text;
    // Between getBuffer and releaseBuffer the string is open for writing and has no valid length;
    // releaseBuffer sets it.
    char16_t* buffer = text.getBuffer(size);
    for (int32_t i = 0; i < size; ++i)
        buffer[i] = bytes.unit[static_cast<unsigned char>(cp1251[static_cast<std::size_t>(i)])];
    text.releaseBuffer(size);

    icu::BreakIterator& it = *m->breaks;
    it.setText(text);
    int32_t start = it.first();
    for (int32_t end = it.next(); end != icu::BreakIterator::DONE; start = end, end = it.next()) {
        // The status belongs to the boundary just reached, so it describes the piece from `start`
        // to `end`. ICU orders the classes as none, numbers, then letters: one comparison drops
        // the blanks, and another tells numbers from words.
        const int32_t status = it.getRuleStatus();
        if (status < UBRK_WORD_NUMBER)
            continue; // blanks, punctuation, symbols
        VisitWord(cp1251, static_cast<std::size_t>(start), static_cast<std::size_t>(end - start),
                  status < UBRK_WORD_NUMBER_LIMIT, visit);
    }
    // The iterator refers to its text without copying it, and this text goes now.
    static const icu::UnicodeString kNoText;
    // Static because the iterator goes on referring to it until the next setText.
    it.setText(kNoText);
}

// Takes a folded word, since the stemmer's rules know lower-case letters only. Goes from
// Windows-1251 to UTF-8, stems, and converts back.
std::string WordForms::Stem(std::string_view folded) {
    const ByteForms& bytes = Bytes();
    std::string& utf8 = m->word;
    utf8.clear();
    for (const char c : folded)
        utf8 += bytes.utf8[static_cast<unsigned char>(c)];
    // The result lies in the stemmer's own buffer and lasts until its next call, so it is copied
    // out below.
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
            // For т, bytes D1 82: 0x11 shifted by 6 is 0x440, plus 0x02 gives 0x442, entry 0x42 of
            // the table.
            const char32_t cp = (static_cast<char32_t>(b & 0x1F) << 6) |
                                (static_cast<unsigned char>(out[i + 1]) & 0x3F);
            if (cp >= ByteForms::kCyrillicFirst && cp <= ByteForms::kCyrillicLast &&
                bytes.cyrillic[cp - ByteForms::kCyrillicFirst] != 0) {
                cp1251 += static_cast<char>(bytes.cyrillic[cp - ByteForms::kCyrillicFirst]);
                // Steps over the second byte of the pair; the loop's own step takes the first.
                ++i;
                continue;
            }
        }
        // Converts the whole stem anew and drops what was gathered, so one letter outside the
        // table, such as ґ, sends the entire word this way.
        return Utf8ToCp1251(out);
    }
    return cp1251;
}

} // namespace okonh
