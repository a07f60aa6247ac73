// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/DataCheck.h"
#include "okonh/Encoding.h"
#include "okonh/Record.h"
#include "okonh/Source.h"
#include "okonh/Text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace okonh::test {

// Where the generator's choices come from: a seeded engine in the tests, the input's bytes in a
// fuzzer.
class Choices {
public:
    virtual ~Choices() = default;
    // A number from 0 to `n` - 1; `n` is at least 1.
    virtual std::uint32_t Below(std::uint32_t n) = 0;
    bool OneIn(std::uint32_t n) { return Below(n) == 0; }
};

class SeededChoices : public Choices {
public:
    explicit SeededChoices(std::uint32_t seed) : m_engine(seed) {}
    // The engine's numbers are the same everywhere; a standard distribution's are not.
    std::uint32_t Below(std::uint32_t n) override {
        return static_cast<std::uint32_t>(m_engine() % n);
    }

private:
    std::mt19937 m_engine;
};

// Each choice takes the next byte (two for a larger range); once they run out, every choice is 0.
class ByteChoices : public Choices {
public:
    explicit ByteChoices(std::string_view bytes) : m_bytes(bytes) {}
    std::uint32_t Below(std::uint32_t n) override {
        std::uint32_t value = Next();
        if (n > 256)
            value = value << 8 | Next();
        return value % n;
    }

private:
    std::uint32_t Next() {
        if (m_at >= m_bytes.size())
            return 0;
        return static_cast<unsigned char>(m_bytes[m_at++]);
    }
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

// Made-up tables, texts UTF-8 as the data files hold them; every record cites kSource.
struct RandomTables {
    std::vector<DataRecord> names;       // ascending code
    std::vector<DataRecord> enterprises; // ascending code
};

inline constexpr const char* kRandomSource = "made-up";

inline const std::vector<Source>& RandomTableSources() {
    static const std::vector<Source> sources = {{kRandomSource, SourceKind::Unverified,
                                                 "made up for the test", "undated", "nowhere", "",
                                                 1}};
    return sources;
}

// The data check's faults for the tables, one a line; empty when it accepts them.
inline std::string CheckFaults(const RandomTables& tables) {
    std::vector<DataError> errors;
    CheckTables(tables.names, "names.tsv", tables.enterprises, "enterprises.tsv",
                RandomTableSources(), errors);
    std::string faults;
    for (const DataError& e : errors)
        faults += FormatError(e) + "\n";
    return faults;
}

namespace detail {

// Windows-1251 letters: lower case consonants and vowels, ё.
inline constexpr std::string_view kConsonants = "\xE1\xE2\xE3\xE4\xE6\xE7\xEA\xEB\xEC\xED\xEF\xF0"
                                                "\xF1\xF2\xF4\xF5\xF6\xF7\xF8\xF9";
inline constexpr std::string_view kVowels = "\xE0\xE5\xE8\xEE\xF3\xFB\xFD\xFE\xFF\xB8";
// What stands between words: blanks, marks and the Windows-1251 signs «, », №, a dash and a
// non-breaking blank.
inline constexpr std::string_view kBetween[] = {" ",    " ",  " ",     ", ",    " - ",    "; ",
                                                " (",   ") ", " \xAB", "\xBB ", " \xB9 ", " \x96 ",
                                                "\xA0", ": ", ". ",    " / ",   "\" "};

class Generator {
public:
    Generator(Choices& choices, bool strict) : c(choices), m_strict(strict) {}

    RandomTables Make() {
        // The words come from a small vocabulary, so that a word stands in several texts.
        const std::uint32_t words = 3 + c.Below(40);
        for (std::uint32_t i = 0; i < words; ++i)
            m_words.push_back(Word());

        std::set<std::string> codes;
        std::vector<char> tops;
        for (const char d : std::string_view("12356789"))
            if (c.Below(3) != 0)
                tops.push_back(d);
        if (tops.empty())
            tops.push_back("12356789"[c.Below(8)]);
        if (Breaks())
            tops.push_back("04"[c.Below(2)]);
        for (const char d : tops)
            if (!Breaks())
                codes.insert(std::string(1, d) + "0000");

        const std::uint32_t more = c.OneIn(8) ? c.Below(400) : c.Below(90);
        for (std::uint32_t i = 0; i < more; ++i) {
            std::string code = Code(tops, codes);
            if (codes.insert(code).second || !Breaks())
                continue;
            m_duplicates.push_back(code); // a second record of the same code
        }

        // Each name with its list, if any, so that a short input has lists too.
        RandomTables tables;
        for (const std::string& code : codes) {
            tables.names.push_back({code, Text(false), kRandomSource, Line(tables.names)});
            const bool top = code.substr(1) == "0000";
            if ((top && !Breaks()) || c.Below(3) == 0)
                continue;
            tables.enterprises.push_back(
                {code, Text(true), kRandomSource, Line(tables.enterprises)});
        }
        for (const std::string& code : m_duplicates)
            tables.names.push_back({code, Text(false), kRandomSource, Line(tables.names)});
        if (Breaks())
            tables.enterprises.push_back(
                {Code(tops, codes), Text(true), kRandomSource, Line(tables.enterprises)});
        return tables;
    }

private:
    static int Line(const std::vector<DataRecord>& before) {
        return static_cast<int>(before.size()) + 1;
    }

    // In a fuzzer's tables now and then a rule is broken, for the check to refuse; not when
    // its input has run out and every choice is 0.
    bool Breaks() { return !m_strict && c.Below(256) == 255; }

    char Digit(char from = '0') { return static_cast<char>(from + c.Below('9' - from + 1)); }

    // A code of one of the shapes the classifier's codes take, and of some it does not.
    std::string Code(const std::vector<char>& tops, const std::set<std::string>& codes) {
        std::string code(1, tops[c.Below(static_cast<std::uint32_t>(tops.size()))]);
        std::string eightOrNine;
        for (const char d : tops)
            if (d == '8' || d == '9')
                eightOrNine += d;
        switch (c.Below(6)) {
        case 0: // one level below a code the table holds: 21240 under 21200
            if (!codes.empty()) {
                auto it = codes.begin();
                std::advance(it, c.Below(static_cast<std::uint32_t>(codes.size())));
                std::string key(BranchKey(*it));
                if (key.size() < 5) {
                    if (key.size() < 4 && c.OneIn(4))
                        key += '0'; // a zero inside: 13101 below 13100
                    key += Digit('1');
                }
                code = key;
            }
            break;
        case 1: // a branch of two digits and what lies under it: 81000, 81100, 91210
            if (!eightOrNine.empty()) {
                code = eightOrNine[c.Below(static_cast<std::uint32_t>(eightOrNine.size()))];
                code += Digit('1');
                for (std::uint32_t n = c.Below(4); n > 0; --n)
                    code += Digit();
                break;
            }
            [[fallthrough]];
        case 2: // zeros inside: 80100, 10001, 90211
            for (int i = 1; i < 5; ++i)
                code += c.OneIn(2) ? '0' : Digit('1');
            break;
        default: // any digits, levels left out: 12100 without 12000
            for (std::uint32_t n = c.Below(5); n > 0; --n)
                code += Digit();
            break;
        }
        if (Breaks())
            code[c.Below(static_cast<std::uint32_t>(code.size()))] = "0a4 "[c.Below(4)];
        code.resize(5, '0');
        return code;
    }

    std::string Word() {
        std::string word;
        for (std::uint32_t n = 1 + c.Below(4); n > 0; --n) {
            word += kConsonants[c.Below(static_cast<std::uint32_t>(kConsonants.size()))];
            word += kVowels[c.Below(static_cast<std::uint32_t>(kVowels.size()))];
        }
        if (c.OneIn(3))
            word += kConsonants[c.Below(static_cast<std::uint32_t>(kConsonants.size()))];
        return word;
    }

    // Windows-1251 upper case of a lower-case letter.
    static char Upper(char lower) {
        const auto b = static_cast<unsigned char>(lower);
        return static_cast<char>(b == 0xB8 ? 0xA8 : b - 0x20);
    }

    // A name, or a list of kinds of enterprises: words of the vocabulary, in their forms and
    // cases, with numbers of up to four digits and marks between them.
    std::string Text(bool list) {
        std::string text;
        if (c.OneIn(20))
            text += ' ';
        const std::uint32_t pieces = 1 + c.Below(list ? 16 : 7);
        for (std::uint32_t i = 0; i < pieces; ++i) {
            if (i > 0)
                text += list && c.OneIn(3)
                            ? (c.OneIn(2) ? ", " : "; ")
                            : kBetween[c.Below(static_cast<std::uint32_t>(std::size(kBetween)))];
            switch (c.Below(12)) {
            case 0: { // a number: 1976, 12, 3-4
                for (std::uint32_t n = 1 + c.Below(4); n > 0; --n)
                    text += Digit();
                if (c.OneIn(3))
                    text += '-' + std::string(1, Digit());
                break;
            }
            case 1: // any character a Windows-1251 text may hold, a digit too
                text += static_cast<char>(0x20 + c.Below(0xE0));
                break;
            default: {
                std::string word = m_words[c.Below(static_cast<std::uint32_t>(m_words.size()))];
                if (c.OneIn(4))
                    word += kVowels[c.Below(static_cast<std::uint32_t>(kVowels.size()))]; // a form
                if (c.OneIn(5))
                    word[0] = Upper(word[0]);
                else if (c.OneIn(15))
                    for (char& ch : word)
                        ch = Upper(ch);
                text += word;
            }
            }
        }
        if (c.OneIn(20))
            text += ' ';
        if (Breaks())
            text.insert(c.Below(static_cast<std::uint32_t>(text.size()) + 1),
                        std::string(1, static_cast<char>(c.Below(256))));
        if (Breaks())
            text.insert(c.Below(static_cast<std::uint32_t>(text.size()) + 1), "12345");
        if (m_strict)
            text = Checkable(text);
        return Cp1251ToUtf8(text);
    }

    // What the check asks of a text: no control character, no character without a Windows-1251
    // form, no five digits in a row, not empty.
    static std::string Checkable(std::string_view text) {
        std::string out;
        int run = 0;
        for (const char ch : text) {
            const auto b = static_cast<unsigned char>(ch);
            if (IsControl(ch) || b == 0x98)
                continue;
            run = IsDigit(ch) ? run + 1 : 0;
            if (run == 5) {
                out += ' ';
                run = 1;
            }
            out += ch;
        }
        if (out.empty())
            out = "\xE0";
        return out;
    }

    Choices& c;
    bool m_strict;
    std::vector<std::string> m_words;
    std::vector<std::string> m_duplicates;
};

} // namespace detail

// Tables of up to some hundreds of records that the data check accepts: codes of every shape it
// allows (one- and two-digit branches, zeros inside, levels left out, deep hierarchies), names and
// lists with Windows-1251 text. Each seed gives the same tables on every machine.
inline RandomTables MakeRandomTables(std::uint32_t seed) {
    SeededChoices choices(seed);
    return detail::Generator(choices, true).Make();
}

// Tables made from a fuzzer's input: mostly ones the check accepts, now and then one that breaks
// a rule.
inline RandomTables TablesFromBytes(std::string_view bytes) {
    ByteChoices choices(bytes);
    return detail::Generator(choices, false).Make();
}

} // namespace okonh::test
