// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/Text.h"

#include <gtest/gtest.h>

namespace okonh {
namespace {

// Checks the character helpers against Windows-1251 bytes: a table of single bytes goes through
// the class predicates and ToLower, and two plain tests cover trimming and the whole-string
// helpers. Each ClassCase row holds a byte and the answers expected for it, and one parameterized
// test reads the row. The bytes stay unsigned char in the table and become char at the call, so
// 0xC0 means the same whether or not char is signed. IsLetter has no column, because its answer
// must follow from upper and lower.
struct ClassCase {
    const char* name;
    unsigned char byte;
    bool digit, blank, lineSpace, control, upper, lower;
    unsigned char lower_case;
};

class text_class : public ::testing::TestWithParam<ClassCase> {};

// Bytes at the edges of each class, and the Cyrillic ones a signed char would misread.
TEST_P(text_class, of_a_byte) {
    const ClassCase& c = GetParam();
    const char ch = static_cast<char>(c.byte);
    EXPECT_EQ(IsDigit(ch), c.digit);
    EXPECT_EQ(IsBlank(ch), c.blank);
    EXPECT_EQ(IsLineSpace(ch), c.lineSpace);
    EXPECT_EQ(IsControl(ch), c.control);
    EXPECT_EQ(IsUpper(ch), c.upper);
    EXPECT_EQ(IsLower(ch), c.lower);
    EXPECT_EQ(IsLetter(ch), c.upper || c.lower);
    // The cast back is needed where char is signed: 0xE0 would come as -32 and compare unequal to
    // the table's 224.
    EXPECT_EQ(static_cast<unsigned char>(ToLower(ch)), c.lower_case);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(cases, text_class, ::testing::Values(
    //         name                 byte  digit  blank  lineSp control upper  lower  lowered
    ClassCase{"zero",               '0',  true,  false, false, false,  false, false, '0'},
    ClassCase{"nine",               '9',  true,  false, false, false,  false, false, '9'},
    ClassCase{"slash_before_zero",  '/',  false, false, false, false,  false, false, '/'},
    ClassCase{"colon_after_nine",   ':',  false, false, false, false,  false, false, ':'},
    ClassCase{"space",              ' ',  false, true,  true,  false,  false, false, ' '},
    ClassCase{"tab",                '\t', false, true,  true,  true,   false, false, '\t'},
    ClassCase{"line_feed",          '\n', false, true,  false, true,   false, false, '\n'},
    ClassCase{"nul",                0x00, false, true,  false, true,   false, false, 0x00},
    ClassCase{"delete",             0x7F, false, false, false, true,   false, false, 0x7F},
    ClassCase{"latin_capital_z",    'Z',  false, false, false, false,  true,  false, 'z'},
    ClassCase{"latin_small_a",      'a',  false, false, false, false,  false, true,  'a'},
    ClassCase{"cyrillic_capital_a", 0xC0, false, false, false, false,  true,  false, 0xE0},
    ClassCase{"cyrillic_capital_ya",0xDF, false, false, false, false,  true,  false, 0xFF},
    ClassCase{"cyrillic_small_a",   0xE0, false, false, false, false,  false, true,  0xE0},
    ClassCase{"cyrillic_small_ya",  0xFF, false, false, false, false,  false, true,  0xFF},
    ClassCase{"capital_yo",         0xA8, false, false, false, false,  true,  false, 0xB8},
    ClassCase{"small_yo",           0xB8, false, false, false, false,  false, true,  0xB8},
    ClassCase{"no_break_space",     0xA0, false, false, false, false,  false, false, 0xA0},
    ClassCase{"numero_sign",        0xB9, false, false, false, false,  false, false, 0xB9}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(text_trim, removes_only_the_chosen_characters_at_both_ends) {
    // Trimming works inwards from both ends, so the blank inside "21241, 1" stays. The control
    // byte 0x01 goes along with the spaces.
    EXPECT_EQ(Trim(" \t\x01 21241, 1 \r\n"), "21241, 1");
    EXPECT_EQ(Trim("\xC0\xE0"), "\xC0\xE0"); // Cyrillic is text, not blank
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(Trim(""), "");
    // A line feed is no line space, so trimming at the end stops there at once.
    EXPECT_EQ(Trim(" a\r\n", IsLineSpace), "a\r\n");
    EXPECT_EQ(Trim("\tkey = value\f", IsLineSpace), "key = value");
}

TEST(text_whole, digits_blanks_and_lower_case) {
    EXPECT_TRUE(AllDigits("21241"));
    // An empty text passes because no character fails; a caller that needs at least one digit must
    // test for emptiness itself.
    EXPECT_TRUE(AllDigits(""));
    EXPECT_FALSE(AllDigits("2124O"));
    EXPECT_TRUE(IsBlankText(" \t\x01"));
    EXPECT_TRUE(IsBlankText(""));
    EXPECT_FALSE(IsBlankText(" \xE0 "));
    // Yo lies apart from the other letters: 0xA8 becomes 0xB8, a step of 0x10, while 0xC0 becomes
    // 0xE0, a step of 0x20.
    EXPECT_EQ(ToLower("FrmMain.TXTKOD_Items \xA8\xC0\xDF"), "frmmain.txtkod_items \xB8\xE0\xFF");
}

} // namespace
} // namespace okonh
