// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/DataCheck.h"

#include <gtest/gtest.h>

namespace okonh {
namespace {

constexpr const char* kTop = "10000\tпромышленность\tpage\n20000\tсельское хозяйство\tpage\n";

// Two made-up documents the fixtures cite.
const std::vector<Source>& FixtureSources() {
    static const std::vector<Source> sources = [] {
        std::vector<DataError> errors;
        return ParseSources("# sources\n"
                            "page\tclassifier\tтаблица\t1976\thttps://example.org/page\n"
                            "memory\tunverified\tnothing\tundated\tnowhere\tlower case\n",
                            "sources.tsv", errors);
    }();
    return sources;
}

// Parses both tables and then checks them together, with one list for all errors. Left out, the
// enterprises are an empty text, which adds no error of its own.
std::vector<DataError> Check(const std::string& names, const std::string& enterprises = "") {
    std::vector<DataError> errors;
    const auto n = ParseTable(names, "names.tsv", errors);
    const auto e = ParseTable(enterprises, "enterprises.tsv", errors);
    CheckTables(n, "names.tsv", e, "enterprises.tsv", FixtureSources(), errors);
    return errors;
}

TEST(data_check, accepts_good_tables_with_comments_and_any_line_ending) {
    // Four endings are mixed here: CR LF after the comment and the blank line, LF after the
    // top-level records, a lone CR after 21241, and none at all after the enterprise.
    EXPECT_TRUE(
        Check(std::string("# comment\r\n\r\n") + kTop + "21241\tптицеводство яичное\tmemory\r",
              "21241\tпроизводство яиц\tpage")
            .empty());
}

// One spoiled input and the single error it must give. The line counts from 1 within the file
// named, so a fault in the enterprises starts again from 1.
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
    // A single fault must not set off further errors. When there are several, 1 % size is 1 and
    // the second, unexpected one is printed; when there are none, the condition keeps the
    // remainder from dividing by zero.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : FormatError(errors[1 % errors.size()]));
    EXPECT_EQ(errors[0].file, p.file);
    EXPECT_EQ(errors[0].line, p.line);
    EXPECT_NE(errors[0].message.find(p.message), std::string::npos) << errors[0].message;
}

// A std::string, because the cases join it to literals with +, which two char pointers do not
// allow.
const std::string top = kTop;
INSTANTIATE_TEST_SUITE_P(
    cases, data_check_rejects,
    testing::Values(
        Rejection{"four_digit_code", top + "2124\tx\tpage", "", "names.tsv", 3, "not five digits"},
        Rejection{"six_digit_code", top + "212410\tx\tpage", "", "names.tsv", 3, "not five digits"},
        Rejection{"letter_in_code", top + "2124a\tx\tpage", "", "names.tsv", 3, "not five digits"},
        Rejection{"leading_zero", top + "01000\tx\tpage", "", "names.tsv", 3, "begins with 0"},
        Rejection{"branch_four", top + "40000\tx\tpage", "", "names.tsv", 3, "begins with 4"},
        Rejection{"duplicate", top + "21241\tx\tpage\n21241\ty\tpage", "", "names.tsv", 4,
                  "duplicate code 21241"},
        Rejection{"empty_text", top + "21241\t\tpage", "", "names.tsv", 3, "empty text"},
        Rejection{"five_digit_run", top + "21241\tсм. 12345\tpage", "", "names.tsv", 3,
                  "five digits"},
        Rejection{"tab_in_text", top + "21241\ta\tb\tpage", "", "names.tsv", 3, "TAB"},
        Rejection{"control_character_in_text", top + "21241\tа\fб\tpage", "", "names.tsv", 3,
                  "control character"},
        Rejection{"byte_order_mark", "\xEF\xBB\xBF" + top, "", "names.tsv", 1, "byte-order mark"},
        Rejection{"no_cp1251_form", top + "21241\t漢\tpage", "", "names.tsv", 3, "Windows-1251"},
        Rejection{"malformed_utf8", top + "21241\t\xFF\tpage", "", "names.tsv", 3, "Windows-1251"},
        Rejection{"missing_field", top + "21241\tx", "", "names.tsv", 3, "three fields"},
        Rejection{"unknown_source", top + "21241\tx\tguessed", "", "names.tsv", 3,
                  "unknown source \"guessed\""},
        Rejection{"malformed_source_key", top + "21241\tx\tСтраница", "", "names.tsv", 3,
                  "malformed source key"},
        Rejection{"enterprise_with_unknown_source", top + "21241\tx\tpage", "21241\ty\tguessed",
                  "enterprises.tsv", 1, "unknown source"},
        Rejection{"no_top_level_record", top + "31000\tx\tpage", "", "names.tsv", 3,
                  "no top-level record 30000"},
        Rejection{"enterprise_without_name", top, "21241\tx\tpage", "enterprises.tsv", 1,
                  "no record in the names table"},
        Rejection{"enterprise_for_top_level", top, "10000\tx\tpage", "enterprises.tsv", 1,
                  "top-level"}),
    [](const auto& info) { return info.param.name; });

TEST(data_check, introduction_lines) {
    std::vector<DataError> errors;
    // One character more than the 94 a line may have.
    const std::string longLine(95, 'x');
    const auto lines =
        ParseIntroduction("page\tТитул\nmemory\t\tабзац\n# skipped\npage\t" + longLine +
                              "\npage\ta\tb\nnosource\npage\tстраница\f\nguessed\tтекст\n",
                          "intro.txt", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 6);
    ASSERT_EQ(lines.size(), 6u);
    // Only the first TAB separates the key from the text. A second one right after it belongs to
    // the text and opens it.
    EXPECT_EQ(lines[1].text, "\tабзац");
    EXPECT_EQ(lines[1].source, "memory");
    CheckIntroduction(lines, "intro.txt", FixtureSources(), errors);
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(FormatError(errors[1]), "intro.txt:4: longer than 94 characters");
    EXPECT_EQ(errors[2].line, 5);
    EXPECT_EQ(FormatError(errors[3]),
              "intro.txt:7: a control character other than the opening TAB");
    EXPECT_EQ(FormatError(errors[4]),
              "intro.txt:8: unknown source \"guessed\" (not defined in sources.tsv)");
}

TEST(data_check, sources_read_with_their_citation) {
    const auto& sources = FixtureSources();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].key, "page");
    EXPECT_EQ(sources[0].kind, SourceKind::Classifier);
    EXPECT_EQ(sources[0].line, 2);
    EXPECT_EQ(sources[0].Citation(), "таблица | 1976 | https://example.org/page");
    EXPECT_EQ(sources[1].kind, SourceKind::Unverified);
    EXPECT_EQ(sources[1].Citation(), "nothing | undated | nowhere | re-typeset: lower case");
    std::vector<DataError> errors;
    CheckSources(sources, "sources.tsv", errors);
    // The streamed part is evaluated only when the expectation fails, and then there is a first
    // error to read.
    EXPECT_TRUE(errors.empty()) << FormatError(errors[0]);
}

struct SourceRejection {
    const char* name;
    const char* line;
    const char* message;
};

class data_check_rejects_source : public testing::TestWithParam<SourceRejection> {};

TEST_P(data_check_rejects_source, naming_its_line) {
    std::vector<DataError> errors;
    const auto sources = ParseSources(std::string("ok\tofficial\tt\td\tw\n") + GetParam().line,
                                      "sources.tsv", errors);
    CheckSources(sources, "sources.tsv", errors);
    // Either stage may find the fault, but it must be reported once: a line the parser refuses
    // must not bring a second error from the check.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 2);
    EXPECT_NE(errors[0].message.find(GetParam().message), std::string::npos) << errors[0].message;
}

INSTANTIATE_TEST_SUITE_P(
    cases, data_check_rejects_source,
    testing::Values(SourceRejection{"too_few_fields", "k\tofficial\tt\td", "expected key, kind"},
                    SourceRejection{"too_many_fields", "k\tofficial\tt\td\tw\tr\tx",
                                    "expected key, kind"},
                    SourceRejection{"unknown_kind", "k\tpublished\tt\td\tw", "unknown kind"},
                    SourceRejection{"kind_kept_for_imports", "k\timported\tt\td\tw", "imported"},
                    SourceRejection{"duplicate_key", "ok\tclassifier\tt\td\tw", "duplicate key ok"},
                    SourceRejection{"malformed_key", "Key 1\tofficial\tt\td\tw", "malformed key"},
                    SourceRejection{"empty_date", "k\tofficial\tt\t\tw", "the date"},
                    SourceRejection{"no_cp1251_form", "k\tofficial\t漢\td\tw", "Windows-1251"}),
    [](const auto& info) { return info.param.name; });

TEST(data_check, run_time_source_is_accepted_once_listed) {
    // What an import does: it cites a source of its own that no shipped file defines.
    auto sources = FixtureSources();
    const std::string names = std::string(kTop) + "21241\tптицеводство яичное\timport-1\n";
    // The helper checks against the fixture's sources, which lack import-1, so the same text is
    // refused first.
    EXPECT_FALSE(Check(names).empty());
    sources.push_back({"import-1", SourceKind::Imported, "table.txt", "2026-12-22", "/tmp", "", 0});
    std::vector<DataError> errors;
    const auto n = ParseTable(names, "names.tsv", errors);
    CheckTables(n, "names.tsv", {}, "enterprises.tsv", sources, errors);
    EXPECT_TRUE(errors.empty()) << FormatError(errors[0]);
}

TEST(data_check, compiled_record_is_windows_1251) {
    const DataRecord r{"21241", "яйца", "page", 1};
    // The bytes are я, й, ц and а. The source key and the line number stay out of the compiled
    // text, which ends in a TAB.
    EXPECT_EQ(CompiledRecordText(r), "21241\t\xFF\xE9\xF6\xE0\t");
}

} // namespace
} // namespace okonh
