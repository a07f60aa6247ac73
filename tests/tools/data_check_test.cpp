// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "DataCheck.h"

#include <gtest/gtest.h>

namespace okonh::tools {
namespace {

constexpr const char* kTop = "10000\tпромышленность\tspec\n20000\tсельское хозяйство\tspec\n";

// Both parses and the check across the tables add to one list, so a test sees the faults of every
// stage, those of parsing first.
std::vector<DataError> Check(const std::string& names, const std::string& enterprises = "") {
    std::vector<DataError> errors;
    const auto n = ParseTable(names, "names.tsv", errors);
    const auto e = ParseTable(enterprises, "enterprises.tsv", errors);
    CheckTables(n, "names.tsv", e, "enterprises.tsv", errors);
    return errors;
}

// The names mix CRLF, LF and a lone CR at the very end; the enterprises end with no line ending at
// all.
TEST(data_check, accepts_good_tables_with_comments_and_any_line_ending) {
    EXPECT_TRUE(
        Check(std::string("# comment\r\n\r\n") + kTop + "21241\tптицеводство яичное\trecalled\r",
              "21241\tпроизводство яиц\tpublished")
            .empty());
}

struct Rejection {
    const char* name;
    std::string names;
    std::string enterprises;
    const char* file;
    int line;
    const char* message; // a part of the message
};

class data_check_rejects : public testing::TestWithParam<Rejection> {};

TEST_P(data_check_rejects, with_file_line_and_reason) {
    const auto& p = GetParam();
    const auto errors = Check(p.names, p.enterprises);
    // One fault must give one error, not a chain of them. When there are several, 1 % size is 1
    // and the second is shown; the test for empty comes first because % by a size of 0 is
    // undefined.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : FormatError(errors[1 % errors.size()]));
    EXPECT_EQ(errors[0].file, p.file);
    EXPECT_EQ(errors[0].line, p.line);
    EXPECT_NE(errors[0].message.find(p.message), std::string::npos) << errors[0].message;
}

// A std::string, because two character literals cannot be joined with +.
const std::string top = kTop;
INSTANTIATE_TEST_SUITE_P(
    cases, data_check_rejects,
    testing::Values(
        Rejection{"four_digit_code", top + "2124\tx\tspec", "", "names.tsv", 3, "not five digits"},
        Rejection{"six_digit_code", top + "212410\tx\tspec", "", "names.tsv", 3, "not five digits"},
        Rejection{"letter_in_code", top + "2124a\tx\tspec", "", "names.tsv", 3, "not five digits"},
        Rejection{"leading_zero", top + "01000\tx\tspec", "", "names.tsv", 3, "begins with 0"},
        Rejection{"branch_four", top + "40000\tx\tspec", "", "names.tsv", 3, "begins with 4"},
        Rejection{"duplicate", top + "21241\tx\tspec\n21241\ty\tspec", "", "names.tsv", 4,
                  "duplicate code 21241"},
        Rejection{"empty_text", top + "21241\t\tspec", "", "names.tsv", 3, "empty text"},
        Rejection{"five_digit_run", top + "21241\tсм. 12345\tspec", "", "names.tsv", 3,
                  "five digits"},
        Rejection{"tab_in_text", top + "21241\ta\tb\tspec", "", "names.tsv", 3, "TAB"},
        Rejection{"control_character_in_text", top + "21241\tа\fб\tspec", "", "names.tsv", 3,
                  "control character"},
        Rejection{"byte_order_mark", "\xEF\xBB\xBF" + top, "", "names.tsv", 1, "byte-order mark"},
        Rejection{"no_cp1251_form", top + "21241\t漢\tspec", "", "names.tsv", 3, "Windows-1251"},
        Rejection{"malformed_utf8", top + "21241\t\xFF\tspec", "", "names.tsv", 3, "Windows-1251"},
        Rejection{"missing_field", top + "21241\tx", "", "names.tsv", 3, "three fields"},
        Rejection{"unknown_source", top + "21241\tx\tguessed", "", "names.tsv", 3,
                  "unknown source"},
        Rejection{"no_top_level_record", top + "31000\tx\tspec", "", "names.tsv", 3,
                  "no top-level record 30000"},
        Rejection{"enterprise_without_name", top, "21241\tx\tspec", "enterprises.tsv", 1,
                  "no record in the names table"},
        Rejection{"enterprise_for_top_level", top, "10000\tx\tspec", "enterprises.tsv", 1,
                  "top-level"}),
    [](const auto& info) { return info.param.name; });

TEST(data_check, introduction_lines) {
    std::vector<DataError> errors;
    // One character over the limit of 94.
    const std::string longLine(95, 'x');
    const auto lines =
        ParseIntroduction("spec\tТитул\nrecalled\t\tабзац\n# skipped\nspec\t" + longLine +
                              "\nspec\ta\tb\nnosource\nspec\tстраница\f\n",
                          "intro.txt", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 6);
    ASSERT_EQ(lines.size(), 5u);
    // Only the first TAB separates the source from the text; a second one right after it belongs
    // to the text.
    EXPECT_EQ(lines[1].text, "\tабзац");
    EXPECT_EQ(lines[1].source, DataSource::Recalled);
    CheckIntroduction(lines, "intro.txt", errors);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(FormatError(errors[1]), "intro.txt:4: longer than 94 characters");
    EXPECT_EQ(errors[2].line, 5);
    EXPECT_EQ(FormatError(errors[3]),
              "intro.txt:7: a control character other than the opening TAB");
}

TEST(data_check, compiled_record_is_windows_1251) {
    const DataRecord r{"21241", "яйца", DataSource::Spec, 1};
    // One byte for each Cyrillic letter, and a TAB to close the text. Neither the source nor the
    // line number goes into the record.
    EXPECT_EQ(CompiledRecordText(r), "21241\t\xFF\xE9\xF6\xE0\t");
}

} // namespace
} // namespace okonh::tools
