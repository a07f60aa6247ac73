// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/Encoding.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <utility>

namespace okonh {
namespace {

TEST(encoding, cyrillic_round_trip) {
    const std::string text = "Ёжик в тумане: «ОКОНХ» № 1 – ё";
    const std::string cp = Utf8ToCp1251(text);
    EXPECT_EQ(cp.size(), 30u);
    EXPECT_EQ(static_cast<unsigned char>(cp[0]), 0xA8); // Ё
    EXPECT_EQ(Cp1251ToUtf8(cp), text);
}

TEST(encoding, every_byte_survives_a_round_trip_but_the_unassigned_one) {
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        if (b == 0x98)
            EXPECT_EQ(Cp1251ToUtf8(one), "\xEF\xBF\xBD");
        else
            EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(one)), one) << b;
    }
}

TEST(encoding, unmapped_and_malformed_become_question_marks) {
    EXPECT_EQ(Utf8ToCp1251("a\xE4\xB8\x80z"), "a?z"); // CJK
    EXPECT_EQ(Utf8ToCp1251("\xF0\x9F\x98\x80"), "?"); // emoji
    EXPECT_EQ(Utf8ToCp1251("\xC3"), "?");             // cut sequence
    EXPECT_EQ(Utf8ToCp1251("\xC0\xAF"), "??");        // overlong
    EXPECT_EQ(Utf8ToCp1251("\xED\xA0\x80"), "???");   // surrogate
    EXPECT_FALSE(HasCp1251Form("\xE4\xB8\x80"));
    EXPECT_TRUE(HasCp1251Form("промышленность"));
}

// Texts made of pieces, each of which converts alone to what it says, joined at random and at
// every length: the conversion of the whole must be the pieces' conversions joined, however
// the pieces fall against the blocks the converter reads at a time.
TEST(encoding, a_text_converts_as_its_characters_do_wherever_they_fall) {
    const struct {
        const char* utf8;
        const char* cp1251;
        bool exact;
    } pieces[] = {
        {"a", "a", true},
        {" ", " ", true},
        {",", ",", true},
        {"\t", "\t", true},
        {"\x7F", "\x7F", true},
        {"а", "\xE0", true},
        {"п", "\xEF", true},
        {"р", "\xF0", true},
        {"я", "\xFF", true},
        {"А", "\xC0", true},
        {"Я", "\xDF", true},
        {"ё", "\xB8", true},
        {"Ё", "\xA8", true},
        {"№", "\xB9", true},
        {"«", "\xAB", true},
        {"\u00A0", "\xA0", true},
        {"ä", "?", false},
        {"\xE4\xB8\x80", "?", false},   // CJK
        {"\xD0x", "?x", false},         // a lead without its second byte
        {"\xD1\xC0x", "??x", false},    // a lead followed by another lead
        {"\xB0", "?", false},           // a second byte without its lead
        {"\xC0\xAF", "??", false},      // overlong
        {"\xED\xA0\x80", "???", false}, // surrogate
    };
    std::uint32_t seed = 20;
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string utf8, expected = "pre";
        bool exact = true;
        // Mostly letters and blanks, as the tables are, so that the blocks are taken.
        const std::uint32_t length = next(90);
        const bool plain = round % 2 == 0;
        for (std::uint32_t i = 0; i < length; ++i) {
            const auto& p = pieces[plain && next(8) != 0 ? next(11) : next(std::size(pieces))];
            utf8 += p.utf8;
            expected += p.cp1251;
            exact = exact && p.exact;
        }
        std::string out = "pre";
        EXPECT_EQ(AppendCp1251(out, utf8), exact) << round;
        ASSERT_EQ(out, expected) << round;
        EXPECT_EQ(Utf8ToCp1251(utf8), expected.substr(3)) << round;
        if (exact) {
            EXPECT_EQ(Cp1251ToUtf8(expected.substr(3)), utf8) << round;
        }
    }
}

struct Utf16Case {
    const char* name;
    std::string little; // the bytes in little-endian order; the big-endian row swaps each pair
    std::string expected;
};

// Bytes of a literal, embedded NULs included.
template <std::size_t N> std::string Bytes(const char (&s)[N]) {
    return std::string(s, N - 1);
}

TEST(encoding, utf16_in_either_byte_order) {
    const Utf16Case rows[] = {
        {"latin_and_digits",
         Bytes("2\x00"
               "1\x00,\x00 \x00"),
         "21, "},
        {"cyrillic", Bytes("\x21\x04\x35\x04\x01\x04"), "\xD1\xE5\xA8"},          // Сеё
        {"punctuation_of_the_upper_half", Bytes("\x16\x21\x14\x20"), "\xB9\x97"}, // №—
        {"no_windows_1251_form", Bytes("a\x00\x2D\x4E"), "a?"},
        {"pair_beyond_the_first_plane_is_one_character", Bytes("\x3D\xD8\x00\xDEz\x00"), "?z"},
        {"high_surrogate_alone", Bytes("\x3D\xD8z\x00"), "?z"},
        {"low_surrogate_alone", Bytes("\x00\xDEz\x00"), "?z"},
        {"high_surrogate_at_the_end", Bytes("z\x00\x3D\xD8"), "z?"},
        {"odd_byte_at_the_end", Bytes("z\x00\x0A"), "z?"},
        {"nul_and_line_breaks_stay", Bytes("\x00\x00\r\x00\n\x00"), Bytes("\0\r\n")},
        {"empty", "", ""},
    };
    for (const Utf16Case& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Utf16ToCp1251(row.little, ByteOrder::LittleEndian), row.expected);
        std::string big = row.little;
        for (std::size_t i = 0; i + 1 < big.size(); i += 2)
            std::swap(big[i], big[i + 1]);
        EXPECT_EQ(Utf16ToCp1251(big, ByteOrder::BigEndian), row.expected);
    }
}

} // namespace
} // namespace okonh
