// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Fixture.h"
#include "okonh/CodeAnswer.h"

#include <gtest/gtest.h>

namespace okonh {
namespace {

using test::Cp;
using test::MakeTable;
using test::U8;

// Checks what is answered for a classifier code, from the level its digits give to the full answer
// with names, source kinds and parents. Query text is split into digit runs by QueryKeys,
// AnswerCode answers one such key against a set of tables, and AnswerPerCode answers a whole
// query. The fixture supplies small tables with deliberate gaps, shared by the tests of found,
// missing and impossible codes. Its source kinds are filled in SetUp, before each test body asks
// its questions.
struct Level {
    const char* code;
    const char* level;
};

class level_of_code : public testing::TestWithParam<Level> {};

// The place of the last nonzero digit decides: in 21240 it is the fourth, which is группа. In a
// branch of two digits the same place counts one level higher, so 85130, also ending at its fourth
// digit, is вид.
TEST_P(level_of_code, by_the_last_significant_digit) {
    EXPECT_EQ(U8(std::string(CodeLevelName(LevelOfCode(GetParam().code)))), GetParam().level);
}

// The code alone names each case, and gtest refuses two cases of one name, so a code can be listed
// only once.
INSTANTIATE_TEST_SUITE_P(
    cases, level_of_code,
    testing::Values(Level{"10000", "отрасль"}, Level{"21000", "подотрасль"}, Level{"21200", "вид"},
                    Level{"21240", "группа"}, Level{"21241", "подгруппа"},
                    // An inner zero is a digit like any other.
                    Level{"80100", "вид"}, Level{"13101", "подгруппа"}, Level{"90211", "подгруппа"},
                    Level{"90000", "отрасль"},
                    // Branches of two digits count their groupings from the branch.
                    Level{"81000", "отрасль"}, Level{"96000", "отрасль"},
                    Level{"81100", "подотрасль"}, Level{"85130", "вид"}, Level{"87111", "группа"}),
    [](const auto& info) { return std::string("code_") + info.param.code; });

// Letters separate keys just as punctuation does, and a repeated key is kept. A run is never cut
// to the length of a code: 400 digits stay one key, and judging the length is left to the answer.
TEST(query_keys, are_the_runs_of_digits_in_order) {
    EXPECT_EQ(QueryKeys(""), std::vector<std::string_view>{});
    EXPECT_EQ(QueryKeys(", ;"), std::vector<std::string_view>{});
    EXPECT_EQ(QueryKeys("1, 2"), (std::vector<std::string_view>{"1", "2"}));
    EXPECT_EQ(QueryKeys(Cp("а12б345 12")), (std::vector<std::string_view>{"12", "345", "12"}));
    const std::string longRun(400, '7');
    EXPECT_EQ(QueryKeys(" " + longRun), (std::vector<std::string_view>{longRun}));
}

// The gaps matter to the tests: 21000, 21200 and 13110 have no record, and 21241 alone has a list
// of enterprises. Adding any of them changes the expected parents or statuses.
class code_answer : public testing::Test {
protected:
    ClassifierTable names = MakeTable({{"10000", "промышленность"},
                                       {"13000", "тестовая подотрасль"},
                                       {"13100", "тестовый вид"},
                                       {"13101", "тестовая подгруппа"},
                                       {"20000", "сельское хозяйство"},
                                       {"21240", "птицеводство"},
                                       {"21241", "птицеводство яичное"},
                                       {"80000", "тестовая отрасль"},
                                       {"81000", "тестовая отрасль двух знаков"},
                                       {"81100", "тестовая подотрасль двух знаков"}});
    ClassifierTable enterprises = MakeTable({{"21241", "производство яиц"}});
    RecordKinds nameKinds, enterpriseKinds;
    // Declared last because members are initialised in order and this one is built from the four
    // above. SetUp sets the kinds after that, so the tests rely on tables seeing the later
    // changes.
    CodeTables tables{names, enterprises, nameKinds, enterpriseKinds};

    void SetUp() override {
        nameKinds.Set("21241", SourceKind::Official);
        nameKinds.Set("21240", SourceKind::Unverified);
        enterpriseKinds.Set("21241", SourceKind::Classifier);
    }
};

TEST_F(code_answer, found_code_with_both_records_and_its_parents) {
    const auto a = AnswerCode("21241", tables);
    EXPECT_EQ(a.status, CodeStatus::Found);
    EXPECT_EQ(a.code, "21241");
    EXPECT_EQ(U8(*a.name), "птицеводство яичное");
    EXPECT_EQ(a.nameKind, SourceKind::Official);
    EXPECT_EQ(U8(*a.enterprises), "производство яиц");
    EXPECT_EQ(a.enterprisesKind, SourceKind::Classifier);
    EXPECT_EQ(a.level, CodeLevel::Subgroup);
    // 21000 and 21200 are not held: the chain skips them rather than inventing them.
    ASSERT_EQ(a.parents.size(), 2u);
    // Parents run from the top of the branch down, and the code itself is not among them.
    EXPECT_EQ(a.parents[0].code, "20000");
    EXPECT_EQ(U8(a.parents[0].name), "сельское хозяйство");
    EXPECT_EQ(a.parents[1].code, "21240");
}

// The key stays as asked while the code is filled with zeros to five digits: 2124 becomes 21240.
// Its one parent is 20000, as 21000 and 21200 are not held.
TEST_F(code_answer, partial_key_stands_for_its_code_and_a_name_alone_has_no_list) {
    const auto a = AnswerCode("2124", tables);
    EXPECT_EQ(a.key, "2124");
    EXPECT_EQ(a.code, "21240");
    EXPECT_EQ(a.status, CodeStatus::Found);
    EXPECT_EQ(a.level, CodeLevel::Group);
    EXPECT_FALSE(a.enterprises);
    EXPECT_FALSE(a.enterprisesKind);
    EXPECT_EQ(a.parents.size(), 1u);
}

TEST_F(code_answer, inner_zero_is_not_an_empty_level) {
    const auto a = AnswerCode("13101", tables);
    EXPECT_EQ(a.status, CodeStatus::Found);
    EXPECT_EQ(a.level, CodeLevel::Subgroup);
    // 1310 is 13100 again: it is listed once.
    std::vector<std::string> parents;
    for (const auto& p : a.parents)
        parents.push_back(p.code);
    // The shorter keys 1, 13 and 131 give these three codes in turn.
    EXPECT_EQ(parents, (std::vector<std::string>{"10000", "13000", "13100"}));
}

// Level and parents come from the digits, so they are known without a record. For 13111 the table
// holds 10000, 13000 and 13100 but not 13110, which makes three parents.
TEST_F(code_answer, missing_code_has_a_level_and_the_parents_held_but_no_record) {
    const auto a = AnswerCode("13111", tables);
    EXPECT_EQ(a.status, CodeStatus::Missing);
    EXPECT_EQ(a.level, CodeLevel::Subgroup);
    EXPECT_FALSE(a.name);
    EXPECT_FALSE(a.enterprises);
    EXPECT_EQ(a.parents.size(), 3u);
    // 7126 stands for 71260, whose last nonzero digit is the fourth. No record begins with 7, so
    // its parents are empty.
    EXPECT_EQ(AnswerCode("7126", tables).level, CodeLevel::Group);
    EXPECT_TRUE(AnswerCode("7126", tables).parents.empty());
}

TEST_F(code_answer, branch_of_two_digits_has_no_parent_above_it) {
    const auto codes = [&](std::string_view key) {
        std::vector<std::string> parents;
        for (const auto& p : AnswerCode(key, tables).parents)
            parents.push_back(p.code);
        return parents;
    };
    EXPECT_EQ(codes("81"), std::vector<std::string>{});
    // 80000 is in the table and still left out: the chain for 81110 begins at its two-digit
    // branch.
    EXPECT_EQ(codes("8111"), (std::vector<std::string>{"81000", "81100"}));
    // 80100 has a zero second digit: it lies within 80000.
    EXPECT_EQ(codes("801"), std::vector<std::string>{"80000"});
}

struct ImpossibleKey {
    const char* name;
    const char* key;
    const char* code;
    Impossibility why;
};

// Takes WithParamInterface rather than TestWithParam because the fixture already derives from
// testing::Test, and a second copy of that base would be ambiguous.
class code_answer_impossible : public code_answer,
                               public testing::WithParamInterface<ImpossibleKey> {};

TEST_P(code_answer_impossible, says_why) {
    const auto a = AnswerCode(GetParam().key, tables);
    EXPECT_EQ(a.status, CodeStatus::Impossible);
    EXPECT_EQ(a.impossibility, GetParam().why);
    // A key of up to five digits is still shown filled with zeros, as 4 becomes 40000. Six digits
    // fit no code, so the code is empty.
    EXPECT_EQ(a.code, GetParam().code);
    EXPECT_FALSE(a.level);
    EXPECT_FALSE(a.name);
}

INSTANTIATE_TEST_SUITE_P(
    cases, code_answer_impossible,
    testing::Values(ImpossibleKey{"leading_zero", "01", "01000", Impossibility::LeadingZero},
                    ImpossibleKey{"zero", "0", "00000", Impossibility::LeadingZero},
                    ImpossibleKey{"branch_four", "4", "40000", Impossibility::LeadingFour},
                    ImpossibleKey{"six_digits", "212410", "", Impossibility::TooLong}),
    [](const auto& info) { return info.param.name; });

TEST_F(code_answer, per_code_keeps_order_and_repeats) {
    // Commas, semicolons and spaces mix freely, and the second 21241 gets its own answer.
    // Impossible keys keep their places too: 4 is the fourth answer and 999999, one digit too
    // long, the fifth.
    const auto answers = AnswerPerCode("21241, 1;21241 4 999999", tables);
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0].code, "21241");
    EXPECT_EQ(answers[1].code, "10000");
    EXPECT_EQ(answers[2].code, "21241");
    EXPECT_EQ(answers[3].status, CodeStatus::Impossible);
    EXPECT_EQ(answers[4].impossibility, Impossibility::TooLong);
    // A query without digits gives no answers at all, not one impossible answer.
    EXPECT_TRUE(AnswerPerCode("  , ", tables).empty());
}

} // namespace
} // namespace okonh
