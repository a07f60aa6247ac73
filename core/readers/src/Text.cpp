// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Text.h"

#include "okonh/Encoding.h"
#include "okonh/Messages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <uchardet/uchardet.h>
#include <unicode/ucnv.h>

namespace okonh::readers::detail {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::size_t kDetectionSample = 32 * 1024;
// Below this many characters letter frequencies say little; a margin this wide (in log
// frequency a letter) separates a true reading from Windows-1251 read as KOI8-R or back.
constexpr std::size_t kLettersToJudge = 20;
constexpr double kClearMargin = 0.3;

const char* IcuName(TextEncoding encoding) {
    return encoding == TextEncoding::Cp866 ? "ibm-866" : "KOI8-R";
}

// An unassigned byte becomes U+FFFD.
std::string IcuToUtf8(std::string_view bytes, const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    std::string out(bytes.size() * 3 + 1, '\0');
    const int32_t size = ucnv_convert("UTF-8", name, out.data(), static_cast<int32_t>(out.size()),
                                      bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        throw ReadError(Msg("the text cannot be converted from %1$s", name));
    out.resize(static_cast<std::size_t>(size));
    return out;
}

// CP866 and KOI8-R give every byte a character, so the conversion to UTF-8 cannot fail.
std::string EightBitToUtf8(std::string_view bytes, TextEncoding encoding) {
    return IcuToUtf8(bytes, IcuName(encoding));
}

// Text that is UTF-8 all but a few bytes: most of its bytes above 127 pair up as Cyrillic
// UTF-8. Read in an 8-bit encoding it would come out garbled. Gives the offset of the first
// byte that breaks the UTF-8, or npos when the text is not of this kind.
std::size_t BrokenUtf8(std::string_view bytes) {
    std::size_t pairs = 0, others = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80)
            continue;
        const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        if (b >= 0xD0 && b <= 0xD3 && next >= 0x80 && next <= 0xBF) {
            ++pairs;
            ++i;
        } else {
            ++others;
        }
    }
    return pairs > others ? FirstMalformedUtf8(bytes) : std::string_view::npos;
}

// Mean log frequency of the text's non-ASCII characters as Russian letters, case aside; any
// other character scores as a very rare letter. Counts the characters into `letters`.
double LetterScore(std::string_view sample, const char* icuName, std::size_t& letters) {
    // а..я, then ё; per cent of Russian text.
    static constexpr double kPercent[33] = {8.01, 1.59, 4.54, 1.70, 2.98, 8.45,  0.94, 1.65, 7.35,
                                            1.21, 3.49, 4.40, 3.21, 6.70, 10.97, 2.81, 4.73, 5.47,
                                            6.26, 2.62, 0.26, 0.97, 0.48, 1.44,  0.73, 0.36, 0.04,
                                            1.90, 1.74, 0.32, 0.64, 2.01, 0.04};
    static const auto kLog = [] {
        std::array<double, 34> logs{};
        for (std::size_t i = 0; i < 33; ++i)
            logs[i] = std::log(kPercent[i] / 100);
        logs[33] = std::log(1e-5);
        return logs;
    }();
    const std::string utf8 = icuName == nullptr ? Cp1251ToUtf8(sample) : IcuToUtf8(sample, icuName);
    double total = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80 || (b & 0xC0) == 0x80)
            continue;
        char32_t cp = 0;
        if ((b & 0xE0) == 0xC0 && i + 1 < utf8.size())
            cp = static_cast<char32_t>((b & 0x1F) << 6 | (utf8[i + 1] & 0x3F));
        if (cp >= 0x410 && cp <= 0x42F)
            cp += 0x20;
        else if (cp == 0x401)
            cp = 0x451;
        const std::size_t index = cp >= 0x430 && cp <= 0x44F ? cp - 0x430 : cp == 0x451 ? 32 : 33;
        total += kLog[index];
        ++count;
    }
    letters = count;
    return count == 0 ? 0 : total / static_cast<double>(count);
}

// A sample tells an 8-bit encoding as surely as the whole and costs a fraction of it.
std::string_view Sample(std::string_view bytes) {
    std::string_view sample = bytes.substr(0, kDetectionSample);
    if (sample.size() < bytes.size() && sample.find_last_of('\n') != std::string_view::npos)
        sample = sample.substr(0, sample.find_last_of('\n') + 1);
    return sample;
}

struct DetectorDeleter {
    void operator()(uchardet_t d) const { uchardet_delete(d); }
};

} // namespace

std::size_t LineOf(std::string_view bytes, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i)
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++line;
    return line;
}

LetterVerdict JudgeLetters(std::string_view bytes) {
    const std::string_view sample = Sample(bytes);
    // ISO-8859-5, not read here, takes part so that a text in it is refused. (Mac Cyrillic does
    // not: its capitals stand where CP866's do, and a classifier in it is unheard of.)
    struct Candidate {
        TextEncoding encoding; // Auto: not read here
        const char* icuName;
        double score;
    };
    std::size_t letters = 0;
    Candidate candidates[] = {{TextEncoding::Windows1251, nullptr, 0},
                              {TextEncoding::Cp866, "ibm-866", 0},
                              {TextEncoding::Koi8r, "KOI8-R", 0},
                              {TextEncoding::Auto, "ISO-8859-5", 0}};
    for (auto& c : candidates)
        c.score = LetterScore(sample, c.icuName, letters);
    std::sort(std::begin(candidates), std::end(candidates),
              [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    const bool decided = candidates[0].score - candidates[1].score >= kClearMargin;
    return {candidates[0].encoding,
            candidates[0].icuName == nullptr ? "Windows-1251" : candidates[0].icuName,
            letters >= kLettersToJudge && decided, decided};
}

void CheckStatedEncoding(std::string_view bytes, TextEncoding stated, const char* statedBy) {
    if (stated == TextEncoding::Utf8 || stated == TextEncoding::Auto)
        return;
    const LetterVerdict letters = JudgeLetters(bytes);
    if (!letters.clear || letters.best == stated)
        return;
    throw ReadError(Msg("%1$s states %2$s, but the text reads as %3$s; name the encoding with "
                        "--encoding",
                        Msg(statedBy), EncodingName(stated),
                        letters.best == TextEncoding::Auto ? std::string_view(letters.bestName)
                                                           : EncodingName(letters.best)));
}

TextEncoding DetectEncoding(std::string_view bytes) {
    if (IsWellFormedUtf8(bytes))
        return TextEncoding::Utf8;
    if (bytes.substr(0, kBom.size()) == kBom || BrokenUtf8(bytes) != std::string_view::npos) {
        const std::size_t bad = FirstMalformedUtf8(bytes);
        throw ReadError(Msg("not well-formed UTF-8 at line %1$s, though the rest of the text is "
                            "UTF-8; mend the line rather than have the whole text read in another "
                            "encoding",
                            LineOf(bytes, bad)));
    }
    std::unique_ptr<std::remove_pointer_t<uchardet_t>, DetectorDeleter> detector(uchardet_new());
    const std::string_view sample = Sample(bytes);
    if (!detector || uchardet_handle_data(detector.get(), sample.data(), sample.size()) != 0)
        throw ReadError(Msg("the encoding of the text cannot be told"));
    uchardet_data_end(detector.get());
    const std::string found = uchardet_get_charset(detector.get());
    TextEncoding named = TextEncoding::Auto;
    if (found == "WINDOWS-1251")
        named = TextEncoding::Windows1251;
    else if (found == "IBM866")
        named = TextEncoding::Cp866;
    else if (found == "KOI8-R")
        named = TextEncoding::Koi8r;

    // The detector's models expect mixed case; a text in capitals fools them (Windows-1251
    // capitals are KOI8-R small letters). The letters' frequencies are a second opinion: where
    // the two disagree the text is refused, not read garbled.
    // A short text in capitals gives the letters too little to be sure of, but where they point
    // plainly elsewhere the detector's word is no surer: the text is refused as well.
    const LetterVerdict letters = JudgeLetters(sample);
    if (named != TextEncoding::Auto && (named == letters.best || !letters.decided))
        return named;
    if (named == TextEncoding::Auto && letters.clear && letters.best != TextEncoding::Auto)
        return letters.best;
    std::string guess;
    if (named != TextEncoding::Auto && letters.best != TextEncoding::Auto)
        guess = Msg(" (it may be %1$s or %2$s)", EncodingName(named), EncodingName(letters.best));
    else if (letters.best == TextEncoding::Auto && letters.clear)
        guess = Msg(" (it looks like %1$s)", letters.bestName);
    else if (!found.empty())
        guess = Msg(" (it looks like %1$s)", found);
    throw ReadError(Msg("the encoding of the text cannot be told%1$s; only UTF-8, Windows-1251, "
                        "CP866 and KOI8-R are read: if it is one of these, name it with "
                        "--encoding",
                        guess));
}

bool ToCp1251(std::string_view bytes, TextEncoding encoding, std::string& out) {
    switch (encoding) {
    case TextEncoding::Windows1251:
        out.assign(bytes);
        // The one byte Windows-1251 leaves without a character.
        if (out.find('\x98') == std::string::npos)
            return true;
        for (char& c : out)
            if (c == '\x98')
                c = '?';
        return false;
    case TextEncoding::Cp866:
    case TextEncoding::Koi8r: {
        const std::string utf8 = EightBitToUtf8(bytes, encoding);
        out = Utf8ToCp1251(utf8);
        return HasCp1251Form(utf8);
    }
    case TextEncoding::Auto:
    case TextEncoding::Utf8:
        break;
    }
    out = Utf8ToCp1251(bytes);
    return HasCp1251Form(bytes);
}

std::string ToUtf8(std::string_view bytes, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Windows1251:
        return Cp1251ToUtf8(bytes);
    case TextEncoding::Cp866:
    case TextEncoding::Koi8r:
        return EightBitToUtf8(bytes, encoding);
    case TextEncoding::Auto:
    case TextEncoding::Utf8:
        break;
    }
    if (const std::size_t bad = FirstMalformedUtf8(bytes); bad != std::string_view::npos)
        throw ReadError(Msg("not well-formed UTF-8 at line %1$s", LineOf(bytes, bad)));
    return std::string(bytes);
}

void CheckBound(std::size_t count, std::size_t most, const char* what) {
    if (count > most)
        throw ReadError(
            Msg("the file holds more than %1$s %2$s, far more than any copy of the classifier has; "
                "not read",
                most, Msg(what)));
}

void StoredBound::Take(const ReadRecord& record) {
    if (m_most == 0)
        return;
    // At least: each text's bytes, one more for every letter outside ASCII (two bytes in
    // UTF-8), and the line's kind, code, citation and separators.
    for (const std::string* text : {&record.name, &record.enterprises}) {
        if (text->empty())
            continue;
        m_taken += text->size() + 14;
        for (const char c : *text)
            m_taken += static_cast<unsigned char>(c) >= 0x80 ? 1 : 0;
    }
    if (m_taken > m_most)
        throw StoreFull(Msg("the records read up to line %1$s already take more than the %2$s "
                            "the imported tables may hold; not read further",
                            record.line,
                            // Said to the nearest MiB, not cut to the one below: a bound a few
                            // bytes short of a whole number of MiB would otherwise read one less.
                            m_said >= (1u << 20)
                                ? Msg("%1$s MiB", (m_said + (1u << 19)) >> 20)
                                : NMsg("%1$s bytes", "%1$s bytes", m_said, m_said)));
}

std::vector<TextLine> DecodeLines(std::string_view bytes, TextEncoding encoding) {
    CheckBound(LineOf(bytes, bytes.size()), kMostLines, OKONH_N_("lines"));
    if (encoding == TextEncoding::Utf8 && bytes.substr(0, kBom.size()) == kBom)
        bytes.remove_prefix(kBom.size());
    // Only a text named UTF-8 gets here malformed: its letters would all be lost as characters
    // without a Windows-1251 form, and the rows reported for what is the encoding's fault.
    if (encoding == TextEncoding::Utf8)
        if (const std::size_t bad = FirstMalformedUtf8(bytes); bad != std::string_view::npos)
            throw ReadError(Msg("not well-formed UTF-8 at line %1$s; name the text's own encoding "
                                "with --encoding, or leave it out to have it told",
                                LineOf(bytes, bad)));
    std::vector<TextLine> lines;
    std::size_t start = 0;
    std::size_t number = 1;
    const auto take = [&](std::size_t end) {
        TextLine line;
        line.number = number++;
        line.lossy = !ToCp1251(bytes.substr(start, end - start), encoding, line.text);
        // Converted from UTF-8 a line keeps the room its UTF-8 took, twice its letters.
        line.text.shrink_to_fit();
        lines.push_back(std::move(line));
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            take(i);
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < bytes.size())
        take(bytes.size());
    return lines;
}

std::string CleanText(std::string_view cp1251) {
    std::string out;
    out.reserve(cp1251.size());
    bool blank = false;
    for (const char c : cp1251) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F || b == 0xA0) {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

} // namespace okonh::readers::detail
