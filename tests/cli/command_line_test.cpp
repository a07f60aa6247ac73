// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "CliCall.h"
#include "CommandLine.h"
#include "CommandParts.h"
#include "PerCodeFormat.h"
#include "okonh/readers/Readers.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <streambuf>

namespace okonh::cli {
namespace {

using test::Call;
using test::Result;

// Drives the command line in process through Call and compares exit status, standard output and
// standard error with exact text. The first tests cover the default two-line answer and its cut at
// 255 characters; a parameterised suite then runs one table of queries through both the TSV and
// the JSON per-code form. Later tests feed queries by line from standard input or a file, and
// check usage errors, unreadable files and an output that refuses bytes. The expected records are
// assembled from shared strings in which no OKVED key is imported, so the run must see the shipped
// tables alone.
TEST(command_line, looks_up_both_tables) {
    // The arguments are joined by a space into one query, and the comma left on the first one is
    // just another separator.
    const auto r = Call({"21241,", "1"});
    EXPECT_EQ(r.status, 0);
    // Names come on the first line and enterprises on the second. Key 1 stands for 10000, which
    // has a name but no list, so it adds to the first line only.
    EXPECT_EQ(r.out, "птицеводство яичное, промышленность\nпроизводство яиц\n");
}

TEST(command_line, single_answers_and_json) {
    EXPECT_EQ(Call({"--names", "21241"}).out, "птицеводство яичное\n");
    EXPECT_EQ(Call({"--enterprises", "21241"}).out, "производство яиц\n");
    // The joined query is 21241 "x". Its quotes have to be escaped in the echoed query, while the
    // x adds nothing to either answer.
    EXPECT_EQ(Call({"--json", "21241", "\"x\""}).out,
              "{\"query\": \"21241 \\\"x\\\"\", \"names\": \"птицеводство яичное\", "
              "\"enterprises\": \"производство яиц\"}\n");
}

TEST(command_line, nothing_matched_is_a_normal_run) {
    const auto r = Call({"abc"});
    EXPECT_EQ(r.status, 0);
    // Both lines are printed even when empty, so a reader can count on two lines a query. The
    // per-code form differs: there a query without a code ends with status 3.
    EXPECT_EQ(r.out, "\n\n");
    // After -- an argument with a leading hyphen is query text. The hyphen is not part of a key,
    // so the 1 still finds 10000.
    EXPECT_EQ(Call({"--", "-1"}).out, "промышленность\n\n");
}

TEST(command_line, query_is_cut_to_255_characters_after_conversion) {
    // 253 Cyrillic letters are 506 bytes of UTF-8 but 253 characters of the query.
    std::string letters;
    // Two bytes a letter in UTF-8: a cut made before conversion would fall among the letters and
    // lose the 1 as well.
    for (int i = 0; i < 253; ++i)
        letters += "ж";
    // The 1 is character 254, the space 255 and the 2 character 256. Only the 2 falls past the
    // cut; had it been read, the name of 20000 would follow in the answer.
    const auto r = Call({"--names", letters + "1 2"});
    EXPECT_EQ(r.out, "промышленность\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("characters 256-256 were not looked up"), std::string::npos) << r.err;
    EXPECT_EQ(Call({"--names", letters + "1"}).err, "") << "no warning within 255 characters";
}

// 21241 has both a name and a list, so a cut to 2124 would wrongly answer 21240's name.
struct CliStraddle {
    // Becomes the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::size_t at; // character where 21241 begins, counting from 1
    // Both answer lines, names then enterprises.
    const char* out;
    // An empty string means that standard error must be empty too.
    const char* warning;
};

class command_line_straddle : public testing::TestWithParam<CliStraddle> {};

// The 1 at the front is found in each case, so the answer shows that the rest of the query is
// still looked up when the code near the cut is dropped.
TEST_P(command_line_straddle, code_split_by_the_cut_is_not_looked_up_and_said) {
    const auto& p = GetParam();
    std::string query = "1";
    // The 1 takes character 1 and the spaces take 2 to at - 1. For at = 252 that is 250 spaces,
    // and the code covers 252 to 256. The count is unsigned, so at must be 2 or more.
    query.append(p.at - 2, ' ');
    query += "21241";
    const auto r = Call({query});
    EXPECT_EQ(r.out, p.out);
    if (*p.warning)
        EXPECT_NE(r.err.find(p.warning), std::string::npos) << r.err;
    else
        EXPECT_EQ(r.err, "");
}

// The three cases step across the limit. Starting at 251 the code ends on 255 and is read.
// Starting at 252 its last digit is character 256, so the cut moves back to 251 and the warning
// begins at 252, not 256. Starting at 256 the cut splits nothing and the warning covers the code
// alone.
INSTANTIATE_TEST_SUITE_P(
    cases, command_line_straddle,
    testing::Values(CliStraddle{"wholly_before_at_251_to_255", 251,
                                "промышленность, птицеводство яичное\nпроизводство яиц\n", ""},
                    CliStraddle{"split_at_252_to_256", 252, "промышленность\n\n",
                                "okonh: characters 252-256 were not looked up"},
                    CliStraddle{"wholly_after_from_256", 256, "промышленность\n\n",
                                "okonh: characters 256-260 were not looked up"}),
    [](const auto& info) { return info.param.name; });

// --- one answer per code -----------------------------------------------------------------

constexpr const char* kTsvHeader = "line\tkey\tcode\tstatus\tlevel\tname\tname_source\t"
                                   "enterprises\tenterprises_source\tparents\tnote\tokved\t"
                                   "okved_note\n";

// The okved columns of a record when no transition key is imported.
const std::string kNoKey = "no OKVED transition key is imported (okonh --import-key)";
// The first tab ends the note column and the second ends an empty okved column, so this string
// goes straight after a record's note. Strings here are built from those above them, and
// namespace-scope objects in one file are initialised in order of definition, so that order must
// stay.
const std::string kNoKeyTsv = "\t\t" + kNoKey;
// Brings the object's closing brace with it, so it has to be the last piece of a record.
const std::string kNoKeyJson = ", \"okved\": [], \"okved_note\": \"" + kNoKey + "\"}";

// One query with its expected answer in both forms. Two tests read the same table, so a new row is
// checked as TSV and as JSON.
struct PerCodeCase {
    const char* name;
    const char* query;
    std::string tsv;  // the records after the header
    std::string json; // the array's objects, one a line
    // The same for both forms: 0 when the keys were found, 3 when one is missing or impossible or
    // the line holds no code.
    int status;
};

class command_line_per_code : public testing::TestWithParam<PerCodeCase> {};

TEST_P(command_line_per_code, as_tsv) {
    const auto r = Call({"--per-code", GetParam().query});
    EXPECT_EQ(r.out, std::string(kTsvHeader) + GetParam().tsv);
    EXPECT_EQ(r.status, GetParam().status);
    // Missing and impossible keys are reported in the records themselves; standard error stays
    // empty even when the status is 3.
    EXPECT_EQ(r.err, "");
}

TEST_P(command_line_per_code, as_json) {
    // --format=json selects the per-code form by itself, without --per-code. Plain --json is a
    // different form, with one object for the whole query.
    const auto r = Call({"--format=json", GetParam().query});
    // The brackets stand on lines of their own. The row's text ends without a newline or comma,
    // because the newline before the closing bracket is added here.
    EXPECT_EQ(r.out, std::string("[\n") + GetParam().json + "\n]\n");
    EXPECT_EQ(r.status, GetParam().status);
}

// Thirteen columns in the order of kTsvHeader. The parents are bare codes separated by spaces,
// outermost first. The tab after them is followed by an empty note, because both the name and the
// list were found.
const std::string kTsv21241 = "1\t21241\t21241\tfound\tподгруппа\tптицеводство яичное\t"
                              "unverified\tпроизводство яиц\tunverified\t20000 21200 21240\t" +
                              kNoKeyTsv + "\n";
// The same record as kTsv21241, but the parents are objects that carry their names, and the empty
// note is null rather than an empty string.
const std::string kJson21241 =
    "  {\"line\": 1, \"key\": \"21241\", \"code\": \"21241\", \"status\": \"found\", "
    "\"level\": \"подгруппа\", \"name\": \"птицеводство яичное\", \"name_source\": \"unverified\", "
    "\"enterprises\": \"производство яиц\", \"enterprises_source\": \"unverified\", \"parents\": "
    "[{\"code\": \"20000\", \"name\": \"сельское хозяйство\"}, {\"code\": \"21200\", \"name\": "
    "\"животноводство\"}, {\"code\": \"21240\", \"name\": \"птицеводство\"}], \"note\": null" +
    kNoKeyJson;

const std::string kTsvRepeated = kTsv21241 + kTsv21241;
// JSON needs the comma between the objects and none after the last.
const std::string kJsonRepeated = kJson21241 + ",\n" + kJson21241;

// A short key is padded with zeros on the right: 1 is read as 10000, 903 as 90300 and 01 as 01000.
// A missing code keeps its level and its known parents, while an impossible one has neither, and a
// key of six digits has no code at all. The note tells a top-level branch, which has no list by
// nature, from a code whose list the tables lack. A query without a code still gets one record,
// with okved_note empty.
INSTANTIATE_TEST_SUITE_P(
    cases, command_line_per_code,
    testing::Values(
        PerCodeCase{"found", "21241", kTsv21241, kJson21241, 0},
        PerCodeCase{
            "partial_key_without_a_list", "1",
            "1\t1\t10000\tfound\tотрасль\tпромышленность\tthird-party\t\t\t\t"
            "a top-level branch, which lists no enterprises" +
                kNoKeyTsv + "\n",
            "  {\"line\": 1, \"key\": \"1\", \"code\": \"10000\", \"status\": \"found\", "
            "\"level\": "
            "\"отрасль\", \"name\": \"промышленность\", \"name_source\": \"third-party\", "
            "\"enterprises\": null, \"enterprises_source\": null, \"parents\": [], \"note\": \"a "
            "top-level branch, which lists no enterprises\"" +
                kNoKeyJson,
            0},
        PerCodeCase{
            "inner_zero_found", "903",
            "1\t903\t90300\tfound\tвид\tнепроизводственные виды бытового обслуживания "
            "населения\tthird-party\t\t\t90000\tno enterprise list in the program's tables" +
                kNoKeyTsv + "\n",
            "  {\"line\": 1, \"key\": \"903\", \"code\": \"90300\", \"status\": \"found\", "
            "\"level\": \"вид\", \"name\": \"непроизводственные виды бытового обслуживания "
            "населения\", \"name_source\": \"third-party\", \"enterprises\": null, "
            "\"enterprises_source\": null, \"parents\": [{\"code\": \"90000\", \"name\": "
            "\"жилищно - коммунальное хозяйство\"}], \"note\": \"no enterprise list in the "
            "program's tables\"" +
                kNoKeyJson,
            0},
        PerCodeCase{
            "missing_with_an_inner_zero", "13101",
            "1\t13101\t13101\tmissing\tподгруппа\t\t\t\t\t10000\tno record in the "
            "program's tables, which hold 43 of 756 names" +
                kNoKeyTsv + "\n",
            "  {\"line\": 1, \"key\": \"13101\", \"code\": \"13101\", \"status\": \"missing\", "
            "\"level\": \"подгруппа\", \"name\": null, \"name_source\": null, \"enterprises\": "
            "null, \"enterprises_source\": null, \"parents\": [{\"code\": \"10000\", \"name\": "
            "\"промышленность\"}], \"note\": \"no record in the program's tables, which hold "
            "43 of 756 names\"" +
                kNoKeyJson,
            3},
        PerCodeCase{
            "impossible_keys", "4, 01 212410",
            "1\t4\t40000\timpossible\t\t\t\t\t\t\tno OKONH code begins with 4" + kNoKeyTsv +
                "\n1\t01\t01000\timpossible\t\t\t\t\t\t\tno OKONH code begins with 0" + kNoKeyTsv +
                "\n1\t212410\t\timpossible\t\t\t\t\t\t\tmore than five digits: no OKONH code" +
                kNoKeyTsv + "\n",
            "  {\"line\": 1, \"key\": \"4\", \"code\": \"40000\", \"status\": \"impossible\", "
            "\"level\": null, \"name\": null, \"name_source\": null, \"enterprises\": null, "
            "\"enterprises_source\": null, \"parents\": [], \"note\": \"no OKONH code begins "
            "with 4\"" +
                kNoKeyJson +
                ",\n"
                "  {\"line\": 1, \"key\": \"01\", \"code\": \"01000\", \"status\": \"impossible\", "
                "\"level\": null, \"name\": null, \"name_source\": null, \"enterprises\": null, "
                "\"enterprises_source\": null, \"parents\": [], \"note\": \"no OKONH code begins "
                "with 0\"" +
                kNoKeyJson +
                ",\n"
                "  {\"line\": 1, \"key\": \"212410\", \"code\": null, \"status\": \"impossible\", "
                "\"level\": null, \"name\": null, \"name_source\": null, \"enterprises\": null, "
                "\"enterprises_source\": null, \"parents\": [], \"note\": \"more than five digits: "
                "no OKONH code\"" +
                kNoKeyJson,
            3},
        PerCodeCase{"repeated_key_answered_each_time", "21241 21241", kTsvRepeated, kJsonRepeated,
                    0},
        PerCodeCase{
            "no_code_in_the_query", "абв",
            "1\t\t\tno-code\t\t\t\t\t\t\tthe line holds no code\t\t\n",
            "  {\"line\": 1, \"key\": null, \"code\": null, \"status\": \"no-code\", \"level\": "
            "null, \"name\": null, \"name_source\": null, \"enterprises\": null, "
            "\"enterprises_source\": null, \"parents\": [], \"note\": \"the line holds no "
            "code\", \"okved\": [], \"okved_note\": null}",
            3}),
    [](const auto& info) { return info.param.name; });

TEST(command_line, characters_without_windows_1251_form_become_question_marks) {
    // The first 16 bytes are exactly the query field with its comma and space. The character,
    // three bytes in UTF-8, becomes a single question mark, and the digit after it is kept.
    EXPECT_EQ(Call({"--json", "漢1"}).out.substr(0, 16), "{\"query\": \"?1\", ");
}

TEST(command_line, tree_prints_indented_captions) {
    const auto r = Call({"--tree", "codes"});
    EXPECT_EQ(r.status, 0);
    // The first line has no indentation: a top-level branch starts at the margin.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "10000 (промышленность)");
    // Depth follows the shipped data; only the indentation itself is checked here.
    EXPECT_NE(r.out.find("  21241 (птицеводство яичное)\n"), std::string::npos);
    // Ordering by names swaps the parts of a caption, the name first and the code in parentheses,
    // and begins with another branch than the tree by codes.
    const auto byNames = Call({"--tree", "names"}).out;
    EXPECT_EQ(byNames.substr(0, byNames.find('\n')),
              "жилищно - коммунальное хозяйство (ОКОНХ:90000)");
}

TEST(command_line, usage_errors_exit_2_with_one_line) {
    // In turn: no arguments, an unknown option, an option without its value, a value it does not
    // take, and two options that each choose a different answer.
    const std::vector<std::vector<std::string>> bad = {
        {}, {"--bogus"}, {"--tree"}, {"--tree", "sideways"}, {"--names", "--json", "1"}};
    for (const auto& args : bad) {
        const auto r = Call(args);
        EXPECT_EQ(r.status, 2);
        // Nothing may reach standard output, or a program reading it would take the message for an
        // answer.
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(command_line, help_version_and_report) {
    // rfind with position 0 matches only at the very start, which makes it a test for a prefix.
    EXPECT_EQ(Call({"--help"}).out.rfind("Usage: okonh", 0), 0u);
    EXPECT_EQ(Call({"--version"}).out.rfind("okonh ", 0), 0u);
    const auto report = Call({"--data-report"}).out;
    // The number of records held is left out of the text searched for, so adding records does not
    // break this test. The notes expected in the per-code rows do spell out that count.
    EXPECT_NE(report.find("of 756 published"), std::string::npos);
    EXPECT_NE(report.find("of 582 published"), std::string::npos);
}

TEST(command_line, per_code_reads_one_query_a_line_from_standard_input) {
    // Lines of any length are read whole; CRLF and a last line without its end are read too.
    std::string longLine(100000, ' ');
    // The code ends at character 100005, far past the limit of 255 that the default form keeps.
    longLine += "21241";
    // Five lines: 1 with a CRLF end, the long line, an empty line, two keys, and a last line
    // without a newline.
    const auto r = Call({"--per-code", "-"}, "1\r\n" + longLine + "\n\n71260, 1\n21241");
    // Dropping the leading 1 leaves a record that can be reused under the numbers 2 and 5.
    const std::string tsv21241 = kTsv21241.substr(1); // without the line number
    EXPECT_EQ(r.out, std::string(kTsvHeader) +
                         "1\t1\t10000\tfound\tотрасль\tпромышленность\tthird-party\t\t\t\ta "
                         "top-level branch, which lists no enterprises" +
                         kNoKeyTsv + "\n" + "2" + tsv21241 +
                         "3\t\t\tno-code\t\t\t\t\t\t\tthe line holds no code\t\t\n" +
                         "4\t71260\t71260\tmissing\tгруппа\t\t\t\t\t70000\tno record in the "
                         "program's tables, which hold 43 of 756 names" +
                         kNoKeyTsv + "\n" +
                         "4\t1\t10000\tfound\tотрасль\tпромышленность\tthird-party\t\t\t\ta "
                         "top-level branch, which lists no enterprises" +
                         kNoKeyTsv + "\n" + "5" + tsv21241);
    // The found records do not outweigh the missing one and the empty line: the status speaks for
    // the whole run.
    EXPECT_EQ(r.status, kExitNotFound);
    EXPECT_EQ(Call({"--per-code", "--input=-"}, "21241\n1\n").status, kExitOk);
    // Input of no bytes has no lines, unlike an empty line, which would give a no-code record. The
    // array is then empty and the run succeeds.
    const auto json = Call({"--format", "json", "-"}, "");
    EXPECT_EQ(json.out, "[]\n");
    EXPECT_EQ(json.status, kExitOk);
}

TEST(command_line, default_form_reads_lines_and_cuts_each_at_255) {
    // With 251 spaces in front, the code covers characters 252 to 256 and would be split by the
    // cut.
    std::string longLine(251, ' ');
    longLine += "21241";
    const auto r = Call({"--names", "--input", "-"}, "21241\n" + longLine + "\n1\n");
    // The second line's answer is empty but still printed, so the answers stay in step with the
    // input lines.
    EXPECT_EQ(r.out, "птицеводство яичное\n\nпромышленность\n");
    EXPECT_EQ(r.status, kExitOk);
    // Queries read by line have their line number in the warning; a query given as an argument has
    // none.
    EXPECT_NE(r.err.find("okonh: line 2: characters 252-256 were not looked up"), std::string::npos)
        << r.err;
}

TEST(command_line, a_warning_on_a_query_line_follows_the_answers_before_it) {
    std::string longLine(251, ' ');
    longLine += "21241";
    EXPECT_EQ(test::CallOnTerminal({"--names", "--input", "-"}, "1\n" + longLine + "\n1\n"),
              "промышленность\nokonh: line 2: characters 252-256 were not looked up: a query is "
              "cut at 255 characters, before any code the cut would split (--per-code reads it "
              "whole)\n\nпромышленность\n");
}

TEST(command_line, queries_from_a_file) {
    // The system's temporary folder is used, so the test does not depend on a writable working
    // folder.
    const auto path =
        std::filesystem::temp_directory_path() /
        ("okonh-cli-test-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()));
    // The stream is a temporary, closed at the end of this statement, so the whole file is in
    // place before the command reads it.
    std::ofstream(path) << "21241\n2124\n";
    const auto r = Call({"--per-code", "--input=" + path.string()});
    std::filesystem::remove(path);
    EXPECT_EQ(r.status, kExitOk);
    // The header and one record for each of the two lines.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3) << r.out;
}

// A file of queries that cannot be read is named with the system's reason, as the import names
// it, in the default and the per-code form alike.
TEST(command_line, an_unreadable_query_file_says_why) {
    const std::string absent = "/nonexistent/queries.txt";
    // A folder exists, so it gets past the opening and fails at the first read. That reaches the
    // second of the two messages.
    const std::string folder = std::filesystem::temp_directory_path().string();
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string err;
    } rows[] = {
        {"absent", {"--input=" + absent}, absent + ": cannot be opened: No such file or directory"},
        {"absent_per_code",
         {"--per-code", "--input", absent},
         absent + ": cannot be opened: No such file or directory"},
        {"folder", {"--input=" + folder}, folder + ": cannot be read: Is a directory"},
        {"folder_per_code",
         {"--format=json", "--input=" + folder},
         folder + ": cannot be read: Is a directory"},
    };
    // The row's name goes into each failure message, since the rows share one test and would not
    // be told apart otherwise.
    for (const auto& row : rows) {
        const auto r = Call(row.args);
        EXPECT_EQ(r.status, kExitIoError) << row.name;
        // The whole of standard error is compared, so a second message or a missing path would
        // fail as well.
        EXPECT_EQ(r.err, "okonh: " + row.err + "\n") << row.name;
    }
}

TEST(command_line, per_code_usage_errors) {
    // In turn: two forms of answer at once, an unknown format, queries from both a file and the
    // arguments, --input without its value, and --per-code without a query.
    const std::vector<std::vector<std::string>> bad = {{"--per-code", "--names", "1"},
                                                       {"--format=xml", "1"},
                                                       {"--input=-", "1"},
                                                       {"--input"},
                                                       {"--per-code"}};
    for (const auto& args : bad) {
        const auto r = Call(args);
        EXPECT_EQ(r.status, kExitUsage) << args.front();
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// Both commands that take --format name the same choices, and only a real input format is
// pointed to the import.
TEST(command_line, format_errors_name_the_choices_and_only_a_real_input_format) {
    // xml is not an input format either, so the message gives no hint about importing.
    const std::string xml = "okonh: unknown output format \"xml\": --format takes tsv or json, or "
                            "csv with --export (see okonh --help)\n";
    // xlsx can be read but not written, so the choices are followed by the import option that
    // takes it.
    const std::string xlsx = "okonh: unknown output format \"xlsx\": --format takes tsv or json, "
                             "or csv with --export; to import a file of that format, use --import "
                             "--input-format=xlsx (see okonh --help)\n";
    // csv is a real output format, but for --export only. The message therefore says where it
    // belongs instead of calling it unknown, and adds the import hint because csv can be read too.
    const std::string csv = "okonh: --format=csv goes with --export; elsewhere --format takes tsv "
                            "or json; to import a file of that format, use --import "
                            "--input-format=csv (see okonh --help)\n";
    const struct {
        const char* name;
        std::vector<std::string> args;
        // Refers to one of the three strings above, which live as long as the table does.
        const std::string& err;
    } rows[] = {
        {"look_up_unknown", {"--format=xml", "1"}, xml},
        {"find_unknown", {"--find", "--format=xml", "птицеводство"}, xml},
        {"look_up_input_format", {"--format=xlsx", "1"}, xlsx},
        {"find_input_format", {"--find", "--format=xlsx", "птицеводство"}, xlsx},
        {"look_up_csv", {"--format=csv", "21241"}, csv},
        {"find_csv", {"--find", "--format=csv", "птицеводство"}, csv},
    };
    for (const auto& row : rows) {
        const auto r = Call(row.args);
        EXPECT_EQ(r.status, kExitUsage) << row.name;
        EXPECT_EQ(r.err, row.err) << row.name;
    }
}

TEST(command_line, the_input_format_names_are_the_readers) {
    // The sets hold views, so the characters of the names must outlive the loops that collect
    // them. Being sets, they compare the names whatever their order.
    std::set<std::string_view> readers, lookUp;
    for (const auto& f : readers::FormatNames())
        readers.insert(f.name);
    for (const auto name : InputFormatNames())
        lookUp.insert(name);
    // The command line and the readers each give their own list of names; a format added to one
    // alone fails here.
    EXPECT_EQ(lookUp, readers);
    // Names are recognised in capitals too.
    EXPECT_TRUE(IsInputFormatName("XLSX"));
    EXPECT_FALSE(IsInputFormatName("xml"));
}

// Stands for a file on a full disk: bytes are taken into a buffer, as a file stream takes
// them, and fail only when the buffer has to go to the disk, because it is full or flushed. A
// short answer therefore fails at the flush alone.
class FullDiskBuffer : public std::streambuf {
public:
    // The whole array is the put area, so characters land there without a call to overflow until
    // it is full.
    FullDiskBuffer() { setp(m_buffer.data(), m_buffer.data() + m_buffer.size()); }

protected:
    // Returning eof makes the stream set its badbit, which is how the writer learns of the
    // failure.
    int_type overflow(int_type) override { return traits_type::eof(); }
    // With nothing waiting there is nothing to lose, so the flush succeeds. The usage error at the
    // end of the test below depends on this.
    int sync() override { return pptr() == pbase() ? 0 : -1; }

private:
    std::array<char, BUFSIZ> m_buffer{};
};

TEST(command_line, output_that_cannot_be_written_exits_1) {
    // Each way of printing is covered, since a short answer fails only at the final flush and one
    // longer than the buffer fails earlier, in overflow.
    const std::vector<std::vector<std::string>> runs = {
        {"21241"},         {"--json", "1"},         {"--tree", "codes"},   {"--help"},
        {"--data-report"}, {"--per-code", "21241"}, {"--format=json", "1"}};
    for (const auto& args : runs) {
        // A new buffer and stream for each run: a failed stream keeps its badbit, and old bytes
        // would stay in the buffer.
        FullDiskBuffer full;
        std::ostream out(&full);
        std::ostringstream err;
        EXPECT_EQ(okonh::cli::Run(args, out, err), 1) << args.front();
        // Exactly one message, however many writes failed before the end.
        EXPECT_EQ(err.str(), "okonh: the output could not be written\n");
    }
    // A usage error writes nothing to the refused output and keeps its own status.
    FullDiskBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    // Nothing waits in the buffer, so a flush would succeed and status 2 is not replaced by 1.
    EXPECT_EQ(okonh::cli::Run({"--bogus"}, out, err), 2);
}

} // namespace
} // namespace okonh::cli
