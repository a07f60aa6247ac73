// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/Encoding.h"

#include <gtest/gtest.h>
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
