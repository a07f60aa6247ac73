// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/Encoding.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace okonh
