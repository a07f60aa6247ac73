// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "TableMerge.h"
#include "okonh/Encoding.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unicode/ucnv.h>

namespace okonh::tools {
namespace {

namespace fs = std::filesystem;

// Read as binary, so the bytes reach the command just as they are in the fixture.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(fs::path(OKONH_READER_FIXTURES) / name, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// --- merging into the tables -------------------------------------------------------------

constexpr const char* kNamesFile = "# names header\n"
                                   "# second header line\n"
                                   "50000\tтранспорт и связь\tlaw\n"
                                   "51300\tавиационный\tmemory\n"
                                   "20000\tсельское хозяйство\tlaw\n"
                                   "21241\tптицеводство яичное\tlaw\n";
constexpr const char* kEnterprisesFile = "# enterprises header\n"
                                         "21241\tпроизводство яиц\tlaw\n";
// Made-up documents, one of each kind: the import cites page (classifier) or list (third-party).
constexpr const char* kSourcesFile = "page\tclassifier\tтаблица\t1976\thttps://example.org/page\n"
                                     "law\tofficial\tпостановление\t2000\thttps://example.org/law\n"
                                     "list\tthird-party\tсписок\tundated\tsoftware\n"
                                     "memory\tunverified\tnothing\tundated\tnowhere\n";

// Parsed at the first call and kept until the program ends, so the reference stays good for every
// test.
const std::vector<Source>& Sources() {
    static const std::vector<Source> sources = [] {
        std::vector<DataError> errors;
        return ParseSources(kSourcesFile, "sources.tsv", errors);
    }();
    return sources;
}

// What a merge works on. `errors` takes the faults of reading and those that stop a whole merge;
// what is wrong with a single imported record goes to a separate list of problems.
struct Tables {
    TableFile names;
    TableFile enterprises;
    std::vector<DataError> errors;
};

Tables Load() {
    Tables t;
    t.names = ReadTableFile(kNamesFile, "names.tsv", t.errors);
    t.enterprises = ReadTableFile(kEnterprisesFile, "enterprises.tsv", t.errors);
    return t;
}

// 51300 is held from memory, the weakest source, so the page's text replaces it; 51222 is new and
// brings a list as well. The names start with 50000 before 20000, so the expected text also shows
// that a merge sorts the records by code.
TEST(table_merge, imported_records_join_existing_ones_in_code_order) {
    auto t = Load();
    std::vector<ImportProblem> problems;
    // The fields are the code, the name, the list of enterprises (empty when there is none) and
    // the line in the imported text, which the reports cite.
    const std::vector<PublishedRecord> imported = {
        {"51300", "авиационный транспорт", "", 22},
        {"51222", "лесосплав", "предприятия по лесосплаву и лесоперевалочные базы", 20}};
    const auto counts =
        MergeImported(t.names, t.enterprises, Sources(), "page", imported, problems, t.errors);
    ASSERT_TRUE(t.errors.empty()) << FormatError(t.errors[0]);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(counts.namesAdded, 1);
    EXPECT_EQ(counts.namesReplaced, 1);
    EXPECT_EQ(counts.namesConfirmed, 0);
    EXPECT_EQ(counts.enterprisesAdded, 1);
    EXPECT_EQ(FormatTableFile(t.names), "# names header\n"
                                        "# second header line\n"
                                        "20000\tсельское хозяйство\tlaw\n"
                                        "21241\tптицеводство яичное\tlaw\n"
                                        "50000\tтранспорт и связь\tlaw\n"
                                        "51222\tлесосплав\tpage\n"
                                        "51300\tавиационный транспорт\tpage\n");
    EXPECT_EQ(FormatTableFile(t.enterprises),
              "# enterprises header\n"
              "21241\tпроизводство яиц\tlaw\n"
              "51222\tпредприятия по лесосплаву и лесоперевалочные базы\tpage\n");
}

// Blank lines are dropped and CRLF becomes LF. A comment after the first record is only counted,
// in laterComments, and is missing from the formatted table.
TEST(table_merge, header_is_the_comments_before_the_first_record) {
    std::vector<DataError> errors;
    const auto table = ReadTableFile(
        "# one\r\n#two\r\n\r\n10000\tпромышленность\tlaw\r\n# later\r\n", "names.tsv", errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(table.header, (std::vector<std::string>{"# one", "#two"}));
    EXPECT_EQ(table.laterComments, 1);
    EXPECT_EQ(FormatTableFile(table), "# one\n#two\n10000\tпромышленность\tlaw\n");
}

// The name agrees and gives no problem. The list differs, and its source in the table, law, is
// official and so stronger than the third-party one imported: the single problem is about the
// list.
TEST(table_merge, text_of_a_stronger_source_is_kept_and_the_difference_reported) {
    auto t = Load();
    std::vector<ImportProblem> problems;
    MergeImported(t.names, t.enterprises, Sources(), "list",
                  {{"21241", "птицеводство яичное", "производство яиц и мяса", 7}}, problems,
                  t.errors);
    ASSERT_EQ(problems.size(), 1u);
    // The line of the imported record, not a line of the table.
    EXPECT_EQ(problems[0].line, 7);
    EXPECT_NE(problems[0].message.find("(official)"), std::string::npos) << problems[0].message;
    EXPECT_NE(problems[0].message.find("the stronger one is kept"), std::string::npos)
        << problems[0].message;
    EXPECT_NE(FormatTableFile(t.enterprises).find("21241\tпроизводство яиц\tlaw\n"),
              std::string::npos);
}

// Three merges into the same tables, each building on what the one before left: first a weaker
// source that agrees, then the same source with a different text, then a stronger one that agrees.
TEST(table_merge, confirmed_text_cites_the_stronger_of_its_two_sources) {
    auto t = Load();
    std::vector<ImportProblem> problems;
    // A weaker source that agrees leaves the record citing the stronger one...
    auto counts = MergeImported(t.names, t.enterprises, Sources(), "list",
                                {{"50000", "транспорт и связь", "", 3}}, problems, t.errors);
    EXPECT_TRUE(problems.empty());
    // A confirmation counts only when it changes the cited source. Here the record goes on citing
    // law, so the count stays 0; with page, below, it becomes 1.
    EXPECT_EQ(counts.namesConfirmed, 0);
    EXPECT_NE(FormatTableFile(t.names).find("50000\tтранспорт и связь\tlaw\n"), std::string::npos);
    // ...and still protected by it: a later, differing import is reported and replaces nothing.
    MergeImported(t.names, t.enterprises, Sources(), "list", {{"50000", "транспорт и", "", 3}},
                  problems, t.errors);
    // The first merge added nothing to the list, so this one problem comes from the second.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].message.find("is kept"), std::string::npos) << problems[0].message;
    // A stronger source that agrees becomes the one cited.
    problems.clear();
    // The table still has the full text, since the shortened one was refused, so the page agrees
    // with it. A classifier ranks above an official source, and the record now cites page.
    counts = MergeImported(t.names, t.enterprises, Sources(), "page",
                           {{"50000", "транспорт и связь", "", 3}}, problems, t.errors);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(counts.namesConfirmed, 1);
    EXPECT_NE(FormatTableFile(t.names).find("50000\tтранспорт и связь\tpage\n"), std::string::npos);
}

// Without a defined source no record could be ranked, so this is an error of the whole merge and
// not a problem of one record.
TEST(table_merge, undefined_import_source_is_an_error) {
    auto t = Load();
    std::vector<ImportProblem> problems;
    MergeImported(t.names, t.enterprises, Sources(), "nowhere", {{"51222", "лесосплав", "", 20}},
                  problems, t.errors);
    ASSERT_FALSE(t.errors.empty());
    EXPECT_NE(t.errors[0].message.find("nowhere"), std::string::npos);
}

// A record that must be refused, a part of the reason given, and what the names table holds for
// its code afterwards.
struct Rejected {
    const char* name;
    PublishedRecord record;
    const char* reason;
    const char* nameAfter; // the names line the code keeps, or nullptr when it has none
};

class table_merge_rejects : public testing::TestWithParam<Rejected> {};

// The faulty record comes first and a good one after it, so a merge that stopped at the first
// refusal would not add 51222 and would fail here.
TEST_P(table_merge_rejects, a_record_that_fails_the_check_and_imports_the_rest) {
    auto t = Load();
    std::vector<ImportProblem> problems;
    const std::vector<PublishedRecord> imported = {GetParam().record,
                                                   {"51222", "лесосплав", "", 20}};
    MergeImported(t.names, t.enterprises, Sources(), "page", imported, problems, t.errors);
    // A refused record is a problem, not an error: errors would mean that the merge as a whole
    // failed.
    ASSERT_TRUE(t.errors.empty()) << FormatError(t.errors[0]);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].line, GetParam().record.line);
    EXPECT_NE(problems[0].message.find(GetParam().reason), std::string::npos)
        << problems[0].message;
    const auto names = FormatTableFile(t.names);
    EXPECT_NE(names.find("51222\tлесосплав\tpage"), std::string::npos);
    // With no line to keep, the code must not occur anywhere in the names, not even with an empty
    // text.
    if (GetParam().nameAfter)
        EXPECT_NE(names.find(GetParam().nameAfter), std::string::npos) << names;
    else
        EXPECT_EQ(names.find(GetParam().record.code), std::string::npos) << names;
    // In every case the code is missing from the enterprises, also when its name stays: the list
    // given for 50000 is refused while the branch keeps its name.
    EXPECT_EQ(FormatTableFile(t.enterprises).find(GetParam().record.code), std::string::npos);
}

// 61100 has no 60000 above it and leaves no trace. 50000 is a top-level branch and may have no
// list; its expected line stops before the source, so the test does not settle which source is
// cited there. For 51300 the page is the stronger source and would replace the text, but the five
// digits in the new one fail the check, and the old text comes back with its old source, memory.
INSTANTIATE_TEST_SUITE_P(cases, table_merge_rejects,
                         testing::Values(Rejected{"no_top_level_record",
                                                  {"61100", "строительство",
                                                   "строительные организации", 3},
                                                  "no top-level record 60000",
                                                  nullptr},
                                         Rejected{"list_for_a_top_level_branch",
                                                  {"50000", "транспорт и связь", "предприятия", 4},
                                                  "top-level branch",
                                                  "50000\tтранспорт и связь\t"},
                                         Rejected{"five_digit_run_restores_the_previous_text",
                                                  {"51300", "авиационный 12345", "", 9},
                                                  "five digits",
                                                  "51300\tавиационный\tmemory\n"}),
                         [](const auto& info) { return info.param.name; });

// 21241 stands in the names without 20000 above it. Nothing is imported, so the error can only
// come from checking the tables already there.
TEST(table_merge, faulty_existing_tables_are_an_error) {
    std::vector<DataError> errors;
    auto names = ReadTableFile("21241\tптицеводство яичное\tlaw\n", "names.tsv", errors);
    auto enterprises = ReadTableFile("", "enterprises.tsv", errors);
    std::vector<ImportProblem> problems;
    MergeImported(names, enterprises, Sources(), "page", {}, problems, errors);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].message.find("no top-level record"), std::string::npos);
}

// --- the command -------------------------------------------------------------------------

class import_command : public testing::Test {
protected:
    // The test's name in the path keeps tests that run at the same time out of each other's
    // folder. The folder is removed first, because a run that was broken off may have left files
    // in it.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("okonh-import-test-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write("names.tsv", kNamesFile);
        Write("enterprises.tsv", kEnterprisesFile);
        Write("sources.tsv", kSourcesFile);
        Write("page.txt", ReadFixture("transport-51221-51300.txt"));
    }
    void TearDown() override { fs::remove_all(dir); }

    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // command starts.
    void Write(const std::string& name, const std::string& content) {
        std::ofstream(dir / name, std::ios::binary) << content;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }
    // Built by appending: GCC 12 warns falsely on "'" + std::string.
    static std::string Quoted(const fs::path& path) {
        // The quotes keep a path with spaces one word for the shell. The space at the end lets the
        // next argument or redirection be joined on directly, which Files and Run rely on.
        std::string q(1, '\'');
        q += path.string();
        q += "' ";
        return q;
    }
    // Runs the command through the shell and returns its exit status. Each run overwrites `out`
    // and `err`, so Read gives the output of the last run only.
    int Run(const std::string& args) {
        // The space before > matters: arguments that end in a digit would otherwise have it read
        // as the number of the stream to redirect, as in 3>.
        const std::string command = Quoted(OKONH_IMPORT_EXE) + args + " >" + Quoted(dir / "out") +
                                    "2>" + Quoted(dir / "err");
        const int status = std::system(command.c_str());
        // -1 stands for a shell that could not be started or did not exit normally; it equals no
        // status a test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The sources file is found beside the names file.
    std::string Files(const std::string& source = "page") {
        // Ends with a space, so the path of the text can follow at once.
        return "--source " + source + " --names " + Quoted(dir / "names.tsv") + "--enterprises " +
               Quoted(dir / "enterprises.tsv");
    }

    // Holds the tables, the inputs and the captured output of one test.
    fs::path dir;
};

TEST_F(import_command, writes_the_page_and_reports_its_cut_ends_on_stderr) {
    // The page's columns are collapsed: the name held in the table tells where the list begins.
    Write("names.tsv", std::string(kNamesFile) + "51222\tлесосплав\tmemory\n");
    ASSERT_EQ(Run(Files() + Quoted(dir / "page.txt")), 0) << Read("err");
    EXPECT_NE(Read("names.tsv").find("51222\tлесосплав\tpage\n"), std::string::npos);
    // The header stays on top and 20000 now follows it, although the file written above had 50000
    // there: the table was sorted as it was rewritten.
    EXPECT_NE(Read("names.tsv").find("# second header line\n20000"), std::string::npos);
    EXPECT_NE(Read("enterprises.tsv")
                  .find("51222\tпредприятия по лесосплаву и лесоперевалочные базы\tpage\n"),
              std::string::npos);
    // The page begins and ends in the middle of a record. Both ends are reported with their line,
    // but the run still succeeds and the complete records are written.
    const auto err = Read("err");
    EXPECT_NE(err.find("page.txt:1: incomplete"), std::string::npos) << err;
    EXPECT_NE(err.find("page.txt:22: 51300: incomplete"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "names.tsv.tmp"));
    EXPECT_FALSE(fs::exists(dir / "enterprises.tsv.tmp"));
}

// Links to `victim` stand where a temporary file with a fixed name would be made. Opening such a
// name for writing would follow the link and overwrite `victim`.
TEST_F(import_command, writes_through_no_symlink_planted_at_the_old_temporary_names) {
    Write("names.tsv", std::string(kNamesFile) + "51222\tлесосплав\tmemory\n");
    Write("victim", "not to be touched");
    for (const char* name : {"names.tsv.tmp", "enterprises.tsv.tmp"})
        fs::create_symlink(dir / "victim", dir / name);
    ASSERT_EQ(Run(Files() + Quoted(dir / "page.txt")), 0) << Read("err");
    EXPECT_EQ(Read("victim"), "not to be touched");
    EXPECT_NE(Read("names.tsv").find("51222\tлесосплав\tpage\n"), std::string::npos);
    // symlink_status does not follow links, so a table that had itself become a link would show
    // here.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "names.tsv")));
    // Only the two tables, the inputs and the planted links: no temporary file is left.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
        ++files;
    std::size_t expected = 0;
    // Counts every entry except a regular file with .tmp in its name, adding 1 for true and 0 for
    // false. There are seven plain files (two tables, the sources, the page, `victim`, `out` and
    // `err`) and two links, so 9; a temporary file left behind would make `files` 10 and
    // `expected` still 9.
    for (const auto& entry : fs::directory_iterator(dir))
        expected += entry.path().filename().string().find(".tmp") == std::string::npos ||
                    fs::is_symlink(entry.symlink_status());
    EXPECT_EQ(files, expected);
}

// The two modes differ, 0644 and 0640, so giving both tables one fixed mode would fail for at
// least one of them.
TEST_F(import_command, rewritten_tables_keep_their_modes) {
    Write("names.tsv", std::string(kNamesFile) + "51222\tлесосплав\tmemory\n");
    using fs::perms;
    fs::permissions(dir / "names.tsv", perms::owner_read | perms::owner_write | perms::group_read |
                                           perms::others_read);
    fs::permissions(dir / "enterprises.tsv",
                    perms::owner_read | perms::owner_write | perms::group_read);
    ASSERT_EQ(Run(Files() + Quoted(dir / "page.txt")), 0) << Read("err");
    // Shows that the table really was rewritten; a file left alone would keep its mode anyway.
    ASSERT_NE(Read("names.tsv").find("51222\tлесосплав\tpage\n"), std::string::npos);
    EXPECT_EQ(fs::status(dir / "names.tsv").permissions(),
              perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
    EXPECT_EQ(fs::status(dir / "enterprises.tsv").permissions(),
              perms::owner_read | perms::owner_write | perms::group_read);
}

TEST_F(import_command, reads_a_koi8r_table_with_columns_named_on_the_command_line) {
    // Synthetic text; the content alone cannot tell the two text columns apart.
    const std::string csv = "Код;Текст;Примечание\n"
                            "51222;пробная отрасль для проверки;склады\n";
    // ICU functions do nothing when the status passed in already holds an error, so it must start
    // as zero.
    UErrorCode status = U_ZERO_ERROR;
    // More than enough room: a Cyrillic letter takes two bytes in UTF-8 and one in KOI8-R.
    // ucnv_convert returns the length it needed, and the resize cuts the string to that.
    std::string koi8(csv.size() * 2, '\0');
    koi8.resize(static_cast<std::size_t>(ucnv_convert("KOI8-R", "UTF-8", koi8.data(),
                                                      static_cast<int32_t>(koi8.size()), csv.data(),
                                                      static_cast<int32_t>(csv.size()), &status)));
    ASSERT_TRUE(U_SUCCESS(status));
    Write("table.csv", koi8);
    // With no column named the command gives up with 1 and points to the option that helps.
    EXPECT_EQ(Run(Files() + Quoted(dir / "table.csv")), 1);
    EXPECT_NE(Read("err").find("--name-column"), std::string::npos) << Read("err");
    // Covers both ways to give a value, after = and as the next argument, and both ways to name a
    // column, by its heading and by its number counted from 1. The heading is typed in UTF-8 while
    // the file is KOI8-R, so the two match only after the table is decoded.
    ASSERT_EQ(
        Run("--input-format=csv --name-column=Текст --enterprises-column 3 --encoding=koi8-r " +
            Files() + Quoted(dir / "table.csv")),
        0)
        << Read("err");
    EXPECT_NE(Read("names.tsv").find("51222\tпробная отрасль для проверки\tpage\n"),
              std::string::npos);
    EXPECT_NE(Read("enterprises.tsv").find("51222\tсклады\tpage\n"), std::string::npos);
    EXPECT_NE(Read("out").find("(CSV/TSV, KOI8-R)"), std::string::npos) << Read("out");
}

TEST_F(import_command, dry_run_writes_nothing) {
    ASSERT_EQ(Run("--dry-run " + Files() + Quoted(dir / "page.txt")), 0) << Read("err");
    // A rewrite would sort the records, and kNamesFile is out of code order, so any write would
    // show.
    EXPECT_EQ(Read("names.tsv"), kNamesFile);
}

// The status is 2 when the command line itself is wrong and 1 when it is well formed but a source,
// a file or a table it leads to fails.
TEST_F(import_command, exit_status) {
    // The length is given because the last of the nine bytes is a NUL, at which a string made from
    // the literal alone would stop.
    Write("binary.txt", std::string("51222 9 \0", 9));
    // CRLF: a rewrite would change the file, so the check below sees any write.
    Write("bad-names.tsv", "21241\tптицеводство яичное\tlaw\r\n");
    const std::string page = Quoted(dir / "page.txt");
    const struct {
        const char* name;
        std::string args;
        int status;
    } cases[] = {
        {"no text given", Files(), 2},
        {"no source given",
         "--names " + Quoted(dir / "names.tsv") + "--enterprises " +
             Quoted(dir / "enterprises.tsv") + page,
         2},
        {"source not defined", Files("nowhere") + page, 1},
        {"sources file missing", "--sources " + Quoted(dir / "absent.tsv") + Files() + page, 1},
        {"unknown option", "--frobnicate " + Files() + page, 2},
        {"unknown format", "--input-format=xlsb " + Files() + page, 2},
        {"format named the look-up's way", "--format=text " + Files() + page, 2},
        {"unknown encoding", "--encoding cp1252 " + Files() + page, 2},
        {"text missing", Files() + Quoted(dir / "absent.txt"), 1},
        {"not a text", Files() + Quoted(dir / "binary.txt"), 1},
        {"tables fail the check",
         "--source page --names " + Quoted(dir / "bad-names.tsv") + "--enterprises " +
             Quoted(dir / "enterprises.tsv") + page,
         1},
    };
    // All cases share one folder and none of them may write, so one comparison after the loop
    // covers every run.
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.args), c.status) << c.name << "\n" << Read("err");
    EXPECT_EQ(Read("names.tsv"), kNamesFile) << "a failed run leaves the tables alone";
    EXPECT_EQ(Read("bad-names.tsv"), "21241\tптицеводство яичное\tlaw\r\n");
    EXPECT_EQ(Read("enterprises.tsv"), kEnterprisesFile);
}

} // namespace
} // namespace okonh::tools
