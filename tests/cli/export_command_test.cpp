// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "CliCall.h"
#include "CommandLine.h"
#include "PerCodeFormat.h"
#include "okonh/Classifier.h"
#include "okonh/Encoding.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace okonh::cli {
namespace {

using test::Call;

// Checks that --export writes the names table as TSV, JSON or CSV, and that texts are escaped or
// quoted as each form needs. The first suite takes the opening text off the output, splits the
// rest into records here and picks the code out of each to check order and uniqueness. The second
// bypasses the command line and gives PerCodeWriter an answer with made-up texts. Split keeps a
// last piece that has no end mark, and adds no empty piece after a final one.
std::vector<std::string> Split(const std::string& text, const std::string& end) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = text.find(end, at);
        // Without a further end mark next is npos, and the huge count makes substr take the rest
        // of the text.
        lines.push_back(text.substr(at, next - at));
        at = next == std::string::npos ? text.size() : next + end.size();
    }
    return lines;
}

struct ExportCase {
    const char* name;
    std::vector<std::string> args;
    // What stands before the first record: the header line, or the opening bracket in JSON.
    const char* begins;
    // What separates the records, and in TSV and CSV also ends the last one. In JSON the last
    // piece keeps the closing bracket.
    const char* lineEnd;
    const char* first; // the record of 10000
};

class export_command : public testing::TestWithParam<ExportCase> {};

TEST_P(export_command, writes_every_record_in_code_order) {
    const auto r = Call(GetParam().args);
    // An ASSERT, because the steps below cut the output at fixed places and mean nothing if the
    // run failed.
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(r.out.rfind(GetParam().begins, 0), 0u) << r.out.substr(0, 200);
    const auto lines =
        Split(r.out.substr(std::string(GetParam().begins).size()), GetParam().lineEnd);
    // One line a record of the names table, no more: JSON's closing bracket aside.
    const std::size_t records = CompiledNames().size();
    // The loop below indexes this many lines, so too few must stop the test here.
    ASSERT_GE(lines.size(), records);
    EXPECT_EQ(lines.front(), GetParam().first);
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < records; ++i) {
        const std::string& line = lines[i];
        // The first match is the record's own code, since the codes of its parents come later in
        // the object. The text searched for is 9 characters long, so the five digits start 9
        // further on.
        const std::size_t json = line.find("\"code\": \"");
        if (json != std::string::npos) {
            codes.push_back(line.substr(json + 9, 5));
            continue;
        }
        // The third field: line, key, code.
        const char separator = line[line.find_first_not_of("0123456789")];
        // The separator is whatever follows the line number, so one path serves both tabs and
        // semicolons. In 1;10000;10000;found the key starts at index 2, the next separator is at 7
        // and the code starts at 8.
        const std::size_t second = line.find(separator) + 1;
        codes.push_back(line.substr(line.find(separator, second) + 1, 5));
    }
    // The codes all have five digits, so comparing them as text orders them as numbers.
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    // Equal codes are neighbours once the order is known to hold, so comparing neighbours finds a
    // repeat.
    EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end()) << "a code twice";
}

// Each record's key is its full code and its line number counts the records. The CSV row gives
// --format before --export, so the order of the options is covered too.
INSTANTIATE_TEST_SUITE_P(
    formats, export_command,
    testing::Values(
        ExportCase{"tsv",
                   {"--export"},
                   "line\tkey\tcode\tstatus\tlevel\tname\tname_source\tenterprises\t"
                   "enterprises_source\tparents\tnote\tokved\tokved_note\n",
                   "\n",
                   "1\t10000\t10000\tfound\tотрасль\tпромышленность\tthird-party\t\t\t\ta "
                   "top-level branch, which lists no enterprises\t\tno OKVED transition key is "
                   "imported (okonh --import-key)"},
        ExportCase{"json",
                   {"--export", "--format=json"},
                   "[\n",
                   ",\n",
                   "  {\"line\": 1, \"key\": \"10000\", \"code\": \"10000\", \"status\": "
                   "\"found\", \"level\": \"отрасль\", \"name\": \"промышленность\", "
                   "\"name_source\": \"third-party\", \"enterprises\": null, "
                   "\"enterprises_source\": null, \"parents\": [], \"note\": \"a top-level "
                   "branch, which lists no enterprises\", \"okved\": [], \"okved_note\": \"no "
                   "OKVED transition key is imported (okonh --import-key)\"}"},
        // A spreadsheet in a Russian locale splits at semicolons and reads the mark as UTF-8.
        ExportCase{"csv",
                   {"--format", "csv", "--export"},
                   "\xEF\xBB\xBFline;key;code;status;level;name;name_source;enterprises;"
                   "enterprises_source;parents;note;okved;okved_note\r\n",
                   "\r\n",
                   "1;10000;10000;found;отрасль;промышленность;third-party;;;;a top-level "
                   "branch, which lists no enterprises;;no OKVED transition key is imported "
                   "(okonh --import-key)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(export_command, json_ends_the_array) {
    const auto out = Call({"--export", "--format=json"}).out;
    // The last object is followed by the bracket, without the comma that separates the others.
    EXPECT_EQ(out.substr(out.size() - 4), "}\n]\n");
}

TEST(export_command, usage_errors_exit_2_with_one_line) {
    // An export takes the whole table, so a query, an input or a choice of answer is refused
    // beside it. The last two rows show the reverse: csv is refused without --export.
    const std::vector<std::vector<std::string>> rows = {{"--export", "21241"},
                                                        {"--export", "--input=-"},
                                                        {"--export", "--names"},
                                                        {"--export", "--format=xml"},
                                                        {"--format=csv", "--per-code", "1"},
                                                        {"--format=csv", "--input=-"}};
    for (const auto& args : rows) {
        const auto r = Call(args);
        EXPECT_EQ(r.status, kExitUsage) << args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// Made up for the test: texts with what each form must escape or quote.
struct FieldCase {
    const char* name;
    PerCodeFormat format;
    const char* text; // UTF-8
    // A piece of the record with the separators around the field, so that a field quoted or
    // escaped only in part does not match.
    const char* written;
};

class per_code_fields : public testing::TestWithParam<FieldCase> {};

TEST_P(per_code_fields, escape_or_quote_what_the_form_needs) {
    CodeAnswer a;
    a.key = "21241";
    a.code = "21241";
    a.status = CodeStatus::Found;
    // An answer holds its texts in Windows-1251, while the writer's output is compared as UTF-8,
    // so the conversion back is covered as well.
    a.name = Utf8ToCp1251(GetParam().text);
    // A second text that needs no escaping, to follow the one under test.
    a.enterprises = Utf8ToCp1251("список");
    std::ostringstream out;
    PerCodeWriter writer(out, GetParam().format, {1, 1});
    writer.Write(7, a);
    // Nothing is called after Write, so the record must already be in the stream when it returns.
    EXPECT_NE(out.str().find(GetParam().written), std::string::npos) << out.str();
}

INSTANTIATE_TEST_SUITE_P(
    cases, per_code_fields,
    testing::Values(
        FieldCase{"csv_plain", PerCodeFormat::Csv, "имя", ";found;;имя;;список;"},
        FieldCase{"csv_semicolon_is_quoted", PerCodeFormat::Csv, "а; б", ";\"а; б\";"},
        FieldCase{"csv_quote_is_doubled", PerCodeFormat::Csv, "«а» \"б\"", ";\"«а» \"\"б\"\"\";"},
        FieldCase{"csv_line_break_is_quoted", PerCodeFormat::Csv, "а\nб", ";\"а\nб\";"},
        FieldCase{"csv_record_ends_with_crlf", PerCodeFormat::Csv, "имя", "\r\n"},
        FieldCase{"tsv_tab_and_backslash", PerCodeFormat::Tsv, "а\tб\\", "\tа\\tб\\\\\t"},
        FieldCase{"tsv_semicolon_stays", PerCodeFormat::Tsv, "а; б", "\tа; б\t"},
        FieldCase{"json_quote_and_control", PerCodeFormat::Json, "а\"\x01",
                  "\"name\": \"а\\\"\\u0001\""},
        // The plain runs between escapes are copied whole: escapes first, last and side by side.
        FieldCase{"csv_lone_cr_is_quoted", PerCodeFormat::Csv, "а\rб", ";\"а\rб\";"},
        FieldCase{"tsv_escapes_at_both_ends", PerCodeFormat::Tsv, "\tа\r\n\\",
                  "\t\\tа\\r\\n\\\\\t"},
        FieldCase{"json_escapes_at_both_ends", PerCodeFormat::Json, "\\а\n\t",
                  "\"name\": \"\\\\а\\n\\t\""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace okonh::cli
