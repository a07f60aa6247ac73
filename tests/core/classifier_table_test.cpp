// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Fixture.h"
#include "okonh/Record.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace okonh {
namespace {

using test::Cp;
using test::U8;

TEST(classifier_table, keeps_records_in_code_order) {
    ClassifierTable table;
    for (const char* code : {"90000", "10000", "21241", "20000", "21240"})
        table.Add(std::string(code) + "\tx\t");
    ASSERT_EQ(table.Count(), 5u);
    const char* expected[] = {"10000", "20000", "21240", "21241", "90000"};
    for (std::size_t i = 0; i < table.Count(); ++i)
        EXPECT_EQ(RecordCode(table.At(i)), expected[i]) << i;
}

TEST(classifier_table, drops_a_record_equal_but_for_letter_case) {
    ClassifierTable table;
    EXPECT_TRUE(table.Add(Cp("21241\tптицеводство яичное\t")));
    EXPECT_FALSE(table.Add(Cp("21241\tПТИЦЕВОДСТВО Яичное\t")));
    EXPECT_TRUE(table.Add(Cp("21241\tптицеводство мясное\t")));
    ASSERT_EQ(table.Count(), 2u);
    EXPECT_EQ(U8(std::string(table.At(0))), "21241\tптицеводство мясное\t");
    EXPECT_EQ(U8(std::string(table.At(1))), "21241\tптицеводство яичное\t");
}

// Records of one code tie and are ordered by collation keys kept beside them; the keys must
// stay with their records while others go in before them. Single letters а to д order as
// their lower-case bytes do, whatever their case.
TEST(classifier_table, ties_keep_their_order_while_records_go_in_before_them) {
    const std::string letters = Cp("абвгдАБВГД");
    const char* codes[] = {"30000", "10000", "20000"};
    ClassifierTable table;
    std::map<std::string, std::string> expected; // code and lower-case letter: the record
    unsigned seed = 7;
    for (int i = 0; i < 60; ++i) {
        seed = seed * 1103515245u + 12345u;
        const char letter = letters[(seed >> 16) % letters.size()];
        const std::string code = codes[(seed >> 8) % 3];
        const std::string record = code + "\t" + letter + "\t";
        const auto lower = static_cast<char>(static_cast<unsigned char>(letter) | 0x20);
        const bool fresh = expected.emplace(code + lower, record).second;
        EXPECT_EQ(table.Add(record), fresh) << i << ": " << U8(record);
    }
    ASSERT_EQ(table.Count(), expected.size());
    std::size_t i = 0;
    for (const auto& [key, record] : expected)
        EXPECT_EQ(U8(table.At(i++)), U8(record)) << key;
}

TEST(classifier_table, index_out_of_range_throws) {
    ClassifierTable table;
    table.Add("10000\tx\t");
    EXPECT_THROW(static_cast<void>(table.At(1)), std::out_of_range);
}

TEST(record, fields_and_branch_key) {
    const std::string record = Cp("21241\tпроизводство яиц \t");
    EXPECT_EQ(RecordCode(record), "21241");
    EXPECT_EQ(U8(std::string(RecordText(record))), "производство яиц ");
    EXPECT_EQ(RecordText("1234"), "");
    const std::pair<const char*, const char*> keys[] = {
        {"10000", "1"},   {"11100", "111"}, {"21240", "2124"}, {"13101", "13101"},
        {"80100", "801"}, {"90300", "903"}, {"00000", ""}};
    for (const auto& [code, key] : keys)
        EXPECT_EQ(BranchKey(code), key) << code;
}

} // namespace
} // namespace okonh

namespace okonh {
namespace {

TEST(classifier_table, first_containing_follows_table_order_after_any_insertion) {
    ClassifierTable table;
    table.Add("30000\tc 21\t");
    table.Add("10000\ta\t"); // inserted before: the records after it move up
    table.Add("20000\tb 21\t");
    EXPECT_EQ(table.FindFirstContaining("21"), 1u);
    EXPECT_EQ(table.FindFirstContaining("30000"), 2u);
    EXPECT_EQ(table.FindFirstContaining("10000\ta\t"), 0u);
    // Never across two records: "\t2" only exists where one record ends and the next begins.
    EXPECT_EQ(table.FindFirstContaining("a\t2"), ClassifierTable::npos);
    EXPECT_EQ(table.FindFirstContaining("40000"), ClassifierTable::npos);
    EXPECT_EQ(ClassifierTable().FindFirstContaining("1"), ClassifierTable::npos);
}

struct FirstContainingCase {
    const char* name;
    std::vector<const char*> records;
    std::string needle;
    std::size_t found;
};

class first_containing : public testing::TestWithParam<FirstContainingCase> {};

// Where the needle barely fits or does not: the scan must look at every place it fits and never
// reach past the records (an empty table has no buffer at all).
TEST_P(first_containing, looks_only_where_the_needle_fits) {
    ClassifierTable table;
    for (const char* record : GetParam().records)
        table.Add(record);
    EXPECT_EQ(table.FindFirstContaining(GetParam().needle), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    cases, first_containing,
    testing::Values(
        // Found by the code_index fuzzer: tables without a single list of enterprises.
        FirstContainingCase{"empty_table", {}, "10000", ClassifierTable::npos},
        FirstContainingCase{
            "longer_than_the_table", {"10000\ta\t"}, "10000\ta\tb", ClassifierTable::npos},
        FirstContainingCase{"the_whole_table", {"10000\ta\t"}, "10000\ta\t", 0},
        FirstContainingCase{
            "ending_at_the_last_record_s_end", {"10000\ta\t", "20000\tb\t"}, "b\t", 1},
        FirstContainingCase{"first_byte_only_where_the_rest_cannot_fit",
                            {"10000\tab\t", "20000\tcb\t"},
                            "b\tx",
                            ClassifierTable::npos}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace okonh
