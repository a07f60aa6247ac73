// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Fixture.h"
#include "okonh/utils.h"

#include <gtest/gtest.h>

namespace okonh {
namespace {

using test::Cp;
using test::MakeTable;
using test::U8;

// Runs queries through FindByCodes and CutQuery against this small table and compares the texts
// found, joined by a comma and a blank. Runs of digits are the tokens, and a short one stands for
// the code it makes when filled with zeros on the right: 1 finds 10000 and 2124 finds 21240. Where
// both functions are used, the query is cut first and the cut text is looked up, which shows that
// a shortened code cannot pass for another one.
ClassifierTable Names() {
    return MakeTable({{"10000", "промышленность"},
                      {"20000", "сельское хозяйство"},
                      {"21240", "птицеводство"},
                      {"21241", "птицеводство яичное"},
                      {"71260", "колхозные рынки "},
                      {"90000", "жилищно - коммунальное хозяйство"}});
}

// The query and the expected answer are UTF-8; the test converts on the way in and out. An empty
// answer means that nothing was found.
struct Case {
    const char* name;
    std::string query;
    const char* expected;
};

class find_by_codes : public testing::TestWithParam<Case> {};

TEST_P(find_by_codes, answers) {
    const ClassifierTable table = Names();
    EXPECT_EQ(U8(FindByCodes(Cp(GetParam().query), table)), GetParam().expected);
}

// "1;2/21241-x9" gives the tokens 1, 2, 21241 and 9. In "3 1 5" the unknown codes leave no stray
// comma. Runs of six or eight digits are not shortened to five, and 01 is not read as 1.
INSTANTIATE_TEST_SUITE_P(
    cases, find_by_codes,
    testing::Values(Case{"one_digit_is_a_branch", "1", "промышленность"},
                    Case{"full_code", "21241", "птицеводство яичное"},
                    Case{"tokens_keep_their_order", "2124 1", "птицеводство, промышленность"},
                    Case{"empty_token_between_separators", "1, 2",
                         "промышленность, сельское хозяйство"},
                    Case{"repeated_code_is_not_merged", "1 1", "промышленность, промышленность"},
                    Case{"letters_only", "abc", ""}, Case{"cyrillic_letters_only", "абв", ""},
                    Case{"eight_digits", "12345678", ""},
                    Case{"six_digits_match_nothing", "212410", ""}, Case{"leading_zero", "01", ""},
                    Case{"zeros_only", "00000", ""}, Case{"blanks_only", "   ", ""},
                    Case{"control_characters_only", "\t\r\n", ""}, Case{"empty_query", "", ""},
                    Case{"separators_of_every_kind", "1;2/21241-x9",
                         "промышленность, сельское хозяйство, птицеводство яичное, жилищно - "
                         "коммунальное хозяйство"},
                    Case{"trailing_blank_of_a_text_stays", "7126", "колхозные рынки "},
                    Case{"unknown_codes_are_silent", "3 1 5", "промышленность"},
                    Case{"blank_around_a_code", " 21241 ", "птицеводство яичное"}),
    [](const auto& info) { return info.param.name; });

TEST(find_by_codes, nul_byte_separates_tokens) {
    const ClassifierTable table = Names();
    // The length of 3 keeps the NUL, at which the string would otherwise end. The literal is split
    // because \0 followed by 2 would be read as one octal escape.
    EXPECT_EQ(U8(FindByCodes(std::string("1\0"
                                         "2",
                                         3),
                             table)),
              "промышленность, сельское хозяйство");
}

TEST(find_by_codes, high_bytes_are_not_blanks) {
    // Windows-1251 letters are above 127; read as signed they would count as blanks.
    const ClassifierTable table = Names();
    EXPECT_EQ(FindByCodes("\xE0", table), "");
    // Split after the escape, which would otherwise take the digit 1 as part of its hexadecimal
    // number.
    EXPECT_EQ(U8(FindByCodes("\xE0"
                             "1\xFF",
                             table)),
              "промышленность");
}

TEST(find_by_codes, key_occurring_in_a_text_is_found_there) {
    // The lookup matches a key anywhere in a record; only checked data keeps codes out of texts.
    const ClassifierTable table = MakeTable({{"10000", "см. 55555 ниже"}});
    // Six characters are dropped where the key is found. That is normally the code and its TAB;
    // here it is 55555 and the blank after it, so the record's own code stays in the answer.
    EXPECT_EQ(U8(FindByCodes("55555", table)), "10000\tсм. ниже");
}

TEST(find_by_codes, empty_table_matches_nothing) {
    EXPECT_EQ(FindByCodes("1", ClassifierTable()), "");
}

TEST(cut_query, keeps_255_characters) {
    const ClassifierTable table = Names();
    EXPECT_EQ(CutQuery(std::string(300, ' ')).size(), 255u);
    // The 1 is character 255, the last one kept, and the 2 is character 257. In the next line the
    // 2 is character 256 and is lost.
    EXPECT_EQ(U8(FindByCodes(CutQuery(std::string(254, ' ') + "1 2"), table)), "промышленность");
    EXPECT_EQ(U8(FindByCodes(CutQuery(std::string(255, ' ') + "2"), table)), "");
    EXPECT_EQ(CutQuery("21241"), "21241");
    // A run that ends exactly at the limit is whole, so it stays.
    EXPECT_EQ(CutQuery(std::string(255, '1')), std::string(255, '1'));
}

// A query with 1 at its start and 21241 at character `at` (counting from 1), then " 2".
struct Straddle {
    const char* name;
    std::size_t at;
    std::size_t kept; // characters the cut keeps
    const char* names;
    const char* enterprises;
};

class cut_query_straddle : public testing::TestWithParam<Straddle> {};

TEST_P(cut_query_straddle, code_split_by_the_cut_is_not_looked_up) {
    const auto& p = GetParam();
    // 21241 has both a name and a list: a cut to 2124 would answer the name of 21240.
    const ClassifierTable names = Names();
    const ClassifierTable enterprises =
        MakeTable({{"21240", "птицефабрики"}, {"21241", "производство яиц"}});
    // Built by appending: GCC 12 warns falsely on "1" + std::string.
    std::string query = "1";
    // With the 1 in front, at - 2 blanks make at - 1 characters, so the code starts at character
    // `at`. The value must be at least 3, or the 1 would touch the code or the subtraction would
    // wrap.
    query.append(p.at - 2, ' ');
    query += "21241 2";
    // A view into the query, which must not change while the view is in use.
    const std::string_view cut = CutQuery(query);
    EXPECT_EQ(cut.size(), p.kept);
    EXPECT_EQ(cut, std::string_view(query).substr(0, p.kept));
    EXPECT_EQ(U8(FindByCodes(cut, names)), p.names);
    EXPECT_EQ(U8(FindByCodes(cut, enterprises)), p.enterprises);
}

// From 252 the code ends at 256, so a plain cut would leave 2124; the cut goes back to 251
// instead. From 255 only a 2 would be left, which would answer for 20000, so 254 characters stay.
// From 256 the code lies wholly outside and all 255 stay.
INSTANTIATE_TEST_SUITE_P(
    cases, cut_query_straddle,
    testing::Values(Straddle{"wholly_before_at_251_to_255", 251, 255,
                             "промышленность, птицеводство яичное", "производство яиц"},
                    Straddle{"split_at_252_to_256", 252, 251, "промышленность", ""},
                    Straddle{"split_at_255_to_259", 255, 254, "промышленность", ""},
                    Straddle{"wholly_after_from_256", 256, 255, "промышленность", ""}),
    [](const auto& info) { return info.param.name; });

TEST(cut_query, one_run_longer_than_the_cut_leaves_nothing) {
    // The cut goes back to the start of the split run, here the start of the query. With an x
    // before the run, the x is what remains.
    EXPECT_EQ(CutQuery(std::string(300, '2')), "");
    std::string query = "x";
    query.append(300, '2');
    EXPECT_EQ(CutQuery(query), "x");
}

} // namespace
} // namespace okonh
