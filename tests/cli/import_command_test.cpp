// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "CliCall.h"
#include "CommandLine.h"
#include "CommandParts.h"
#include "DocumentFixtures.h"
#include "Fixtures.h"
#include "TempFolder.h"
#include "okonh/Encoding.h"
#include "okonh/UserTables.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace okonh::cli {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

// Drives the import, look-up, export and forget options through Call and checks the exit status,
// both output streams and the stored file. The fixture gives each test a temporary data folder, so
// what one Call imports is what the later Calls of that test answer from. The usual path is to
// write a small table into that folder, import it and read it back by look-up or from the report.
// A few tests go further: one starts the installed program, one forks two importers, one holds the
// store's lock and one changes the environment that names the data folder.
const std::string kFixtures = OKONH_CLI_FIXTURES;
const std::string kTable = kFixtures + "/synthetic-table.txt";

using test::Call;
using test::Result;

// Counts line breaks, not lines: a last line without '\n' adds nothing. A check for 1 therefore
// asks for one message that is properly ended.
std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The look-ups of the other tests of this program must not meet a developer's own import.
class EmptyDataHome : public testing::Environment {
public:
    // The data home is made here and not in the constructor, because the object is created during
    // static initialisation, while SetUp runs once the tests are started.
    void SetUp() override { m_home = std::make_unique<test::DataHome>(m_folder.Path()); }
    void TearDown() override { m_home.reset(); }

private:
    // Declared before m_home, so the folder is destroyed after it.
    TempFolder m_folder;
    std::unique_ptr<test::DataHome> m_home;
};
// The initialiser is there for its side effect: it registers the environment before main runs the
// tests. GoogleTest takes ownership of the object and deletes it, so nothing here may. The pointer
// itself is not read, hence maybe_unused.
[[maybe_unused]] testing::Environment* const kEmptyDataHome =
    testing::AddGlobalTestEnvironment(new EmptyDataHome);

// Every test of this program gets a data folder of its own, empty at the start: neither a
// developer's own import nor another test's may answer a look-up.
class command_line_import : public testing::Test {
protected:
    // Must stay above dataHome, which is built from its path; members are destroyed in reverse
    // order, so the folder also outlives dataHome.
    TempFolder home;
    test::DataHome dataHome{home.Path()};
    // The fixture does not create the "okonh" folder itself. Tests that must write nothing rely on
    // this and check that the folder is still absent.
    std::string Store() const { return UserTablesPath(home / "okonh"); }
};

// Follows one import through its whole life: the report, the sealed store, look-ups by code, the
// per-code form, the export and the data report, then the removal that brings the compiled-in
// texts back.
TEST_F(command_line_import, imports_then_a_new_run_looks_up_the_imported_records) {
    // 49991 is left out: the rest is stored, and the status says it was not all.
    const auto r = Call({"--import", "--ends-whole", kTable});
    // An assertion that ends the test, since the rest reads what this import stored.
    ASSERT_EQ(r.status, kExitImportPartial) << r.err;
    // The first line is cut out and compared whole, so an extra word in it fails too. The table
    // has 4 records and 49991 is refused, which leaves 3.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "taken 3 of 4 records; 1 line left out");
    EXPECT_NE(r.out.find("read " + kTable + ": published text, UTF-8, 4 record(s)"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  " + kTable + ":4: 49991: code 49991 begins with 4"), std::string::npos);
    // A record that replaces a known text is reported as old → new. Group 19991 further down is
    // listed with its new name alone.
    EXPECT_NE(r.out.find("  name 21241: птицеводство яичное → тестовое имя птицеводства\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("  enterprises 21241: производство яиц → тестовое производство\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("  name 19991: тестовая группа один\n"), std::string::npos);
    EXPECT_NE(r.out.find("stored in " + Store() + "\n"), std::string::npos);
    // Sealed as checked, so that the next start need not check it again.
    EXPECT_NE(ReadText(Store()).find("\n# checked by okonh-"), std::string::npos);
    EXPECT_NE(r.out.find("names (shOKONH): "), std::string::npos) << "the data report follows";

    // Each run loads afresh, as a new process does.
    EXPECT_EQ(Call({"21241"}).out, "тестовое имя птицеводства\nтестовое производство\n");
    EXPECT_EQ(Call({"19991"}).out,
              "тестовая группа один\nтестовое предприятие, ещё одно тестовое\n");
    EXPECT_EQ(Call({"--names", "1"}).out, "промышленность\n") << "records not imported stay";
    // The per-code form says which records came from the import.
    const auto perCode = Call({"--per-code", "21241", "1"}).out;
    // The source follows each text in a column of its own, so the name and the list of enterprises
    // are both marked as imported. The TABs at both ends make sure that whole fields are matched.
    EXPECT_NE(perCode.find("\t21241\tfound\tподгруппа\tтестовое имя птицеводства\timported\t"
                           "тестовое производство\timported\t"),
              std::string::npos)
        << perCode;
    EXPECT_NE(perCode.find("\t10000\tfound\tотрасль\tпромышленность\tthird-party\t"),
              std::string::npos)
        << perCode;
    // The export gives the tables in use back, the imported records among the others.
    const auto exported = Call({"--export"}).out;
    EXPECT_NE(exported.find("\t19991\tfound\tподгруппа\tтестовая группа один\timported\t"),
              std::string::npos)
        << exported;
    EXPECT_NE(exported.find("\t10000\tfound\tотрасль\tпромышленность\tthird-party\t"),
              std::string::npos);
    // The report must name the file the records came from as well as the store, and an intact
    // store must cause no message on standard error.
    const auto report = Call({"--data-report"});
    EXPECT_NE(report.out.find("tables in use: imported, from " + Store()), std::string::npos);
    EXPECT_NE(report.out.find("| synthetic-table.txt\n"), std::string::npos) << report.out;
    EXPECT_EQ(report.err, "");

    const auto forget = Call({"--forget-import"});
    EXPECT_EQ(forget.status, 0);
    EXPECT_FALSE(std::filesystem::exists(Store()));
    // These are the texts that stood left of the arrows in the import's report: removing the store
    // uncovers them, as the import did not change the compiled-in tables.
    EXPECT_EQ(Call({"21241"}).out, "птицеводство яичное\nпроизводство яиц\n");
    EXPECT_NE(Call({"--data-report"}).out.find("tables in use: compiled-in\n"), std::string::npos);
}

TEST_F(command_line_import, the_installed_program_reads_the_store_in_a_new_process) {
    ASSERT_EQ(Call({"--import", "--ends-whole", kTable}).status, kExitImportPartial);
    // The single quotes keep blanks in the program's path from splitting it in the shell. With
    // standard error joined to the output, a warning about the store would break the exact
    // comparison below.
    const std::string command = "'" + std::string(OKONH_EXE) + "' --names 21241 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 256> buffer{};
    std::string output;
    // fgets returns at most 255 bytes a call, so a longer line arrives in pieces and is put
    // together here.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        output += buffer.data();
    // pclose gives the wait status, not the bare exit code; 0 means that the command ended
    // normally with status 0. The pipe has been read to its end by then, so the program cannot be
    // stuck writing to it.
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(output, "тестовое имя птицеводства\n");
}

TEST_F(command_line_import, a_dry_run_writes_nothing) {
    const auto r = Call({"--import", "--dry-run", "--ends-whole", kTable});
    EXPECT_EQ(r.status, kExitImportPartial) << "as the import would: " << r.err;
    EXPECT_NE(r.out.find("dry run: nothing written\n"), std::string::npos);
    EXPECT_NE(r.out.find("name 21241: птицеводство яичное → "), std::string::npos);
    // Checks the folder and not just the store file, so a lock or a temporary file left by the dry
    // run would be noticed too.
    EXPECT_FALSE(std::filesystem::exists(home / "okonh"));
    EXPECT_EQ(Call({"--names", "21241"}).out, "птицеводство яичное\n");
}

TEST_F(command_line_import, refuses_what_is_not_a_regular_file_and_stores_nothing) {
    ASSERT_EQ(Call({"--import", "--ends-whole", kTable}).status, kExitImportPartial);
    // A store is made first so that there is something to lose: each refused import must leave
    // these bytes as they were.
    const std::string before = ReadText(Store());
    const std::string fifo = home / "fifo";
    // A FIFO without a writer blocks a plain open for reading, and /dev/zero never ends. A reader
    // that did not look at the kind of file first would hang on these rows.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string file;
        const char* says;
    } rows[] = {
        {fifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {home.Path(), "is a folder"},
        {home / "absent.csv", "cannot be opened"},
    };
    for (const auto& row : rows) {
        // The good file first: one refused file refuses the whole import.
        const auto r = Call({"--import", "--ends-whole", kTable, row.file});
        EXPECT_EQ(r.status, 1) << row.file;
        // The message must name the refused file, since the command line also holds a good one.
        EXPECT_NE(r.err.find("okonh: " + row.file + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing imported"), std::string::npos);
        EXPECT_EQ(ReadText(Store()), before) << row.file;
    }
}

TEST_F(command_line_import, a_damaged_store_is_said_once_and_the_compiled_in_tables_answer) {
    ASSERT_EQ(Call({"--import", "--ends-whole", kTable}).status, kExitImportPartial);
    const std::string whole = ReadText(Store());
    // The store is cut at half its bytes, wherever that falls, even inside a record or a letter.
    WriteText(Store(), whole.substr(0, whole.size() / 2));
    // The first element spells out its type so that the type of the list can be deduced; the bare
    // braces after it take the same type. The three commands are a look-up, the tree and the data
    // report, each of which has to cope with the damaged store.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"21241"}, {"--tree", "codes"}, {"--data-report"}}) {
        const auto r = Call(args);
        // A store that cannot be read is a warning and not a failure: the command still answers,
        // and exactly one line goes to standard error.
        EXPECT_EQ(r.status, 0) << args.front();
        EXPECT_EQ(Lines(r.err), 1u) << r.err;
        EXPECT_NE(r.err.find("okonh: the imported classifier in " + Store() + " cannot be used"),
                  std::string::npos)
            << r.err;
        // The advice is the one the import itself takes.
        EXPECT_NE(r.err.find("Remove it with okonh --forget-import, then import again."),
                  std::string::npos)
            << r.err;
    }
    EXPECT_EQ(Call({"21241"}).out, "птицеводство яичное\nпроизводство яиц\n");
    // An import would build on what it cannot read: it asks for the store to go first.
    const auto again = Call({"--import", "--ends-whole", kTable});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("--forget-import"), std::string::npos);
    // Removal has to work on a store that cannot be read, or the advice given above would lead
    // nowhere. The import after it starts from nothing and ends as the very first one did.
    EXPECT_EQ(Call({"--forget-import"}).status, 0);
    EXPECT_EQ(Call({"--import", "--ends-whole", kTable}).status, kExitImportPartial);
}

TEST_F(command_line_import, an_introduction_is_taken_whole_or_not_at_all) {
    const std::string good = home / "intro.txt";
    // Two lines ended by CR LF; the data report below counts them as 2, so neither a CR nor the
    // last line break makes a line of its own.
    WriteText(good, "ТЕСТОВОЕ ВВЕДЕНИЕ\r\n\tтестовый абзац\r\n");
    // The value is joined to the option with = here and given as the next word in the refused case
    // below, so both spellings are covered.
    const auto r = Call({"--import", "--introduction=" + good});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("the introduction replaced"), std::string::npos);
    EXPECT_NE(Call({"--data-report"}).out.find("introduction lines: 2 of 139"), std::string::npos);

    const std::string bad = home / "long.txt";
    WriteText(bad, "строка\n" + std::string(95, 'x') + "\n");
    const auto refused = Call({"--import", "--introduction", bad});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(
        refused.out.find(bad + ":2: longer than 94 characters; the introduction is not taken"),
        std::string::npos)
        << refused.out;
    EXPECT_NE(Call({"--data-report"}).out.find("introduction lines: 2 of 139"), std::string::npos);
}

// An import that leaves lines out is no success: it stores what it took and exits with its own
// status, a dry run too; one that takes nothing stores nothing.
TEST_F(command_line_import, the_status_and_first_line_say_whether_all_was_taken) {
    // The rows pair each outcome with its status: 0 when everything is taken, kExitImportPartial
    // when something is, 1 when nothing is. A dry run has the status and first line of the real
    // import and differs only in that no store appears. With 90001 and 49991 in the file, one of
    // two is taken; with 49991 alone, none of one.
    const struct {
        const char* name;
        const char* csv;
        bool dryRun;
        int status;
        const char* first;
        bool stored;
    } rows[] = {
        {"all", "90001;пробная отрасль первая\n90002;пробная отрасль вторая\n", false, 0,
         "taken 2 of 2 records; 0 lines left out", true},
        {"one_failing_the_check", "90001;пробная отрасль первая\n49991;пробная ветвь на четвёрку\n",
         false, kExitImportPartial, "taken 1 of 2 records; 1 line left out", true},
        {"one_the_reader_leaves_out",
         "90001;пробная отрасль первая\n90001;пробная отрасль повторная\n", false,
         kExitImportPartial, "taken 1 of 2 records; 1 line left out", true},
        {"dry_run_of_one_left_out",
         "90001;пробная отрасль первая\n49991;пробная ветвь на четвёрку\n", true,
         kExitImportPartial, "taken 1 of 2 records; 1 line left out", false},
        {"nothing_taken", "49991;пробная ветвь на четвёрку\n", false, 1,
         "taken 0 of 1 record; 1 line left out", false},
        {"dry_run_of_nothing_taken", "49991;пробная ветвь на четвёрку\n", true, 1,
         "taken 0 of 1 record; 1 line left out", false},
    };
    for (const auto& row : rows) {
        // The rows share one data folder, so the store of the row before must go first, or the
        // check for its existence would prove nothing. Removing a store that is not there also has
        // to return 0, as on the first row.
        ASSERT_EQ(Call({"--forget-import"}).status, 0);
        const std::string file = home / (std::string(row.name) + ".csv");
        WriteText(file, row.csv);
        std::vector<std::string> args = {"--import", file};
        if (row.dryRun)
            args.push_back("--dry-run");
        const auto r = Call(args);
        EXPECT_EQ(r.status, row.status) << row.name << ": " << r.err;
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), row.first) << row.name;
        EXPECT_EQ(std::filesystem::exists(Store()), row.stored) << row.name;
        // The name is the same for each stored row, also for the one that gives 90001 twice with
        // different names: the first record stands and the repeated one is left out.
        if (row.stored) {
            EXPECT_EQ(Call({"--names", "90001"}).out, "пробная отрасль первая\n") << row.name;
        }
    }
}

// A note under the table is no record left out: the import is whole, and the report says what
// it passed over.
TEST_F(command_line_import, a_note_under_the_table_is_said_to_be_passed_over_not_left_out) {
    const std::string file = home / "signed.csv";
    WriteText(file, "90001;пробная отрасль первая\n90002;пробная отрасль вторая\n;\n"
                    ";Составил: пробный сотрудник\n");
    const auto r = Call({"--import", file});
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "taken 2 of 2 records; 0 lines left out");
    EXPECT_NE(r.out.find("\npassed over, as no records:\n  " + file +
                         ":4: a line under the table, holding no code\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(Call({"--names", "90002"}).out, "пробная отрасль вторая\n");
}

TEST_F(command_line_import, no_data_folder_refuses_a_dry_run_with_the_import_status) {
    const std::string file = home / "two.csv";
    WriteText(file, "90001;пробная отрасль первая\n90002;пробная отрасль вторая\n");
    // Both variables matter: without XDG_DATA_HOME the data folder is normally derived from HOME,
    // so taking away one alone would still leave a place to store in.
    const char* const oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string xdg = oldXdg != nullptr ? oldXdg : "";
    const char* const oldHome = std::getenv("HOME");
    // Copied into a string because the pointer from getenv may no longer hold once the environment
    // is changed.
    const std::string homeVariable = oldHome != nullptr ? oldHome : "";
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "", 1);
    // Both runs are made while the variables are changed, and their results are judged only after
    // the variables are back.
    const auto import = Call({"--import", file});
    const auto dryRun = Call({"--import", "--dry-run", file});
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    // A HOME that was not set is removed again and not left empty, since the two are different
    // states for the code that runs later.
    oldHome != nullptr ? ::setenv("HOME", homeVariable.c_str(), 1) : ::unsetenv("HOME");
    EXPECT_EQ(import.status, kExitImportFailed) << import.err;
    EXPECT_EQ(dryRun.status, import.status) << dryRun.out;
    // The dry run must give the same message as the import, word for word, and print no report, so
    // that a user learns of the missing folder before the real attempt.
    EXPECT_EQ(dryRun.err, import.err);
    EXPECT_EQ(dryRun.err.rfind("okonh: no data folder: ", 0), 0u) << dryRun.err;
    EXPECT_EQ(dryRun.out, "");
}

// The note that points to the list "above" comes after it on a terminal, whose standard output
// waits in a buffer while standard error does not.
TEST_F(command_line_import, the_note_on_a_partial_import_follows_the_report) {
    const std::string file = home / "partial.csv";
    WriteText(file, "90001;пробная отрасль первая\n49991;пробная ветвь на четвёрку\n");
    // Both kinds of run are tried, as each prints the report and then the note.
    for (const bool dryRun : {true, false}) {
        std::vector<std::string> args = {"--import", file};
        if (dryRun)
            args.push_back("--dry-run");
        // Both streams come back in one string in the order in which they reached the terminal.
        // Call keeps them apart and so could not show which came first.
        const std::string shown = test::CallOnTerminal(args);
        EXPECT_EQ(shown.rfind("taken 1 of 2 records; 1 line left out\n", 0), 0u) << shown;
        const auto list = shown.find("\nleft out:\n");
        const auto note = shown.find("okonh: 1 line(s) left out, listed above");
        // Both positions must be known before they are compared: npos is the largest value, so a
        // missing note would pass the "less than" check below.
        ASSERT_NE(list, std::string::npos) << shown;
        ASSERT_NE(note, std::string::npos) << shown;
        EXPECT_LT(list, note) << shown;
        // The first line break after the note has to be the last character of the output, so
        // nothing is printed after the note.
        EXPECT_EQ(shown.find('\n', note), shown.size() - 1) << "the note ends the run: " << shown;
    }
}

// An imported text holds what a user's file held; the look-up's TSV and JSON must still keep
// their fields apart. A TAB is made a blank by the reader, so it can break no column.
TEST_F(command_line_import, imported_texts_are_escaped_in_tsv_and_json) {
    // The csv column is the field as it stands in the file, quotes included. In the last row it is
    // a quoted field holding backslash, doubled quote, TAB and a word. Reading gives \" and a
    // blank before the word; the TSV then doubles the backslash and leaves the quote, while the
    // JSON puts a backslash before each of the two.
    const struct {
        const char* name;
        const char* csv; // the name's field in a CSV row
        const char* tsv;
        const char* json;
    } rows[] = {
        {"backslash", "пробная \\ отрасль", "пробная \\\\ отрасль", "\"пробная \\\\ отрасль\""},
        {"quote", "\"пробная \"\"отрасль\"\"\"", "пробная \"отрасль\"",
         "\"пробная \\\"отрасль\\\"\""},
        {"tab", "\"пробная\tотрасль\"", "пробная отрасль", "\"пробная отрасль\""},
        {"all_three", "\"\\\"\"\tпробная\"", "\\\\\" пробная", "\"\\\\\\\" пробная\""},
    };
    for (const auto& row : rows) {
        const std::string file = home / (std::string(row.name) + ".csv");
        WriteText(file, std::string("90001;") + row.csv + ";склады\n90002;пробная отрасль;\n");
        const auto imported = Call({"--import", file});
        ASSERT_EQ(imported.status, 0) << row.name << ": " << imported.err;

        const auto tsv = Call({"--per-code", "90001"});
        // Skips the heading line; what follows the first line break is the row of 90001.
        const std::string line = tsv.out.substr(tsv.out.find('\n') + 1);
        std::vector<std::string> fields;
        // Cuts the row at TABs and stops at its line break. The bound is <= so that an empty last
        // field is still counted when the text ends in a TAB. Without a separator, end is npos and
        // substr simply takes the rest.
        for (std::size_t at = 0; at <= line.size();) {
            const auto end = line.find_first_of("\t\n", at);
            fields.push_back(line.substr(at, end - at));
            if (end == std::string::npos || line[end] == '\n')
                break;
            at = end + 1;
        }
        // An unescaped TAB in a text would make a fourteenth field and shift those after it. The
        // name is field 5: it comes after the code, the status and the level, which are fields 2
        // to 4.
        ASSERT_EQ(fields.size(), 13u) << row.name << ": " << tsv.out;
        EXPECT_EQ(fields[5], row.tsv) << row.name;

        const auto json = Call({"--per-code", "--format=json", "90001"});
        // The key before the value and the next key after it pin down both ends, so a text that
        // closed its string too early would not match.
        EXPECT_NE(json.out.find(std::string("\"name\": ") + row.json + ", \"name_source\""),
                  std::string::npos)
            << row.name << ": " << json.out;
    }
}

// The export is the clean table a user takes back and may import again: in each form it gives
// the texts back as they were, however often it goes round.
TEST_F(command_line_import, the_export_imported_again_keeps_every_text) {
    // The text column is what a look-up must print after the first import and after each later
    // one. In the last row a real TAB and a CR LF each become one blank, while the backslash
    // followed by the letter t stays two characters. An export that wrote a backslash without
    // escaping it could turn that pair into a blank when read back.
    const struct {
        const char* name;
        const char* csv; // the name's field in a CSV row
        const char* text;
    } rows[] = {
        {"backslash", "пробная \\ отрасль \\\\", "пробная \\ отрасль \\\\"},
        {"quote", "\"\"\"Проба\"\" и \"\"склад\"", "\"Проба\" и \"склад"},
        {"tab", "\"пробная\tотрасль\"", "пробная отрасль"},
        {"line_break", "\"пробная\nотрасль\"", "пробная отрасль"},
        {"all", "\"\\\"\"\t\\t пробная\r\n\\\\\"", "\\\" \\t пробная \\\\"},
    };
    for (const char* form : {"tsv", "csv"})
        for (const auto& row : rows) {
            const std::string trace = std::string(form) + " " + row.name;
            Call({"--forget-import"});
            const std::string file = home / (std::string(row.name) + ".csv");
            WriteText(file, std::string("Код;Наименование;Перечень\n90001;") + row.csv +
                                ";склады \\ и \"базы\"\n");
            // Must be a whole import, with status 0, so that a later difference can only come from
            // the round trip.
            ASSERT_EQ(Call({"--import", file}).status, 0) << trace;
            const std::string exported = home / (std::string("export.") + form);
            // Two rounds, because the second exports what the first one stored again. An escape
            // that is added on writing but not taken off on reading would grow with each round.
            for (int round = 0; round < 2; ++round) {
                const auto out = Call({"--export", std::string("--format=") + form});
                ASSERT_EQ(out.status, 0) << trace << ": " << out.err;
                WriteText(exported, out.out);
                // The store is removed after the export and before the new import, so the look-up
                // below can only be answered from the exported file. The exported file is written
                // again in each round.
                Call({"--forget-import"});
                const auto again = Call({"--import", exported});
                // The export also holds the compiled-in records, so status 0 means that each of
                // its lines was accepted, not just the row under test.
                ASSERT_EQ(again.status, 0) << trace << ": " << again.out << again.err;
                EXPECT_EQ(Call({"90001"}).out, std::string(row.text) + "\nсклады \\ и \"базы\"\n")
                    << trace << ", round " << round;
            }
        }
}

// One copy in UTF-8 and again in Windows-1251: the same records word for word, nothing lost.
TEST_F(command_line_import, the_same_records_in_two_files_are_taken_once_and_the_import_whole) {
    const std::string table = "Код;Наименование;Перечень\n90001;пробная отрасль;\n"
                              "90011;пробная подотрасль;пробные склады\n";
    // Different names and different bytes, so the copies can be recognised only by the records
    // they hold once both are decoded.
    const std::string utf8 = home / "t-u8.csv", cp1251 = home / "t-w.csv";
    WriteText(utf8, table);
    WriteText(cp1251, Utf8ToCp1251(table));
    const auto r = Call({"--import", "--dry-run", utf8, cp1251});
    EXPECT_EQ(r.status, kExitOk) << r.out << r.err;
    // The total is 2 and not 4: a record repeated word for word is not counted a second time,
    // neither as taken nor as left out.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "taken 2 of 2 records; 0 lines left out");
    // The colon matters: the first line itself ends in "left out", without one, and must not
    // match.
    EXPECT_EQ(r.out.find("left out:"), std::string::npos) << r.out;
}

// The commonest copy, a code and a name a line with one blank between, is taken whole; where
// the reader takes a list for a table, the option the advice names takes it.
TEST_F(command_line_import, a_plain_list_of_names_is_taken_whole) {
    // Each line parts the code from the name in its own way: a blank, a dash between blanks, and a
    // further number. The look-up of 90002 below shows that the dash does not become part of the
    // name.
    const std::string list = home / "list.txt";
    WriteText(list, "90001 пробная отрасль первая\n90002 - пробная отрасль вторая\n"
                    "90003 2 проверочное хозяйство\n");
    const auto r = Call({"--import", list});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "taken 3 of 3 records; 0 lines left out");
    EXPECT_NE(r.out.find("read " + list + ": names list, UTF-8, 3 record(s)"), std::string::npos)
        << r.out;
    EXPECT_EQ(Call({"--names", "90002"}).out, "пробная отрасль вторая\n");

    // A name wrapped over five lines is more than a name: read as a collapsed table, refused.
    const std::string wrapped = home / "wrapped.txt";
    // The name of 90004 runs over five lines, the first of which also holds the code. The same
    // file is first refused as a table and then taken as a list of names.
    WriteText(wrapped, "90004 пробная\nотрасль\nв пяти\nстроках\nвсего\n"
                       "90005 пробная отрасль пятая\n");
    const auto table = Call({"--import", "--ends-whole", wrapped});
    EXPECT_EQ(table.status, kExitImportFailed) << table.out;
    // The refusal has to name the very option that the next call uses, so a user can go on from
    // the message.
    EXPECT_NE(table.out.find("--layout=names"), std::string::npos) << table.out;
    const auto names = Call({"--import", "--layout=names", wrapped});
    ASSERT_EQ(names.status, kExitOk) << names.err;
    // The five pieces are joined with one blank at each line break.
    EXPECT_EQ(Call({"--names", "90004"}).out, "пробная отрасль в пяти строках всего\n");

    EXPECT_EQ(Call({"--import", "--layout=columns", list}).status, kExitUsage);
}

// Each line counts once, so the count adds up: a record whose name is taken and whose list is
// refused is taken in part, not left out as well; one refused for its name and its list is one
// line left out.
TEST_F(command_line_import, each_line_counts_once) {
    // Row by row: 10000 has its name taken and its list refused, so it is taken in part; 49991 is
    // refused for both but counts as one line; 90001 has neither name nor list and is left out;
    // 90002 is taken. That gives 2 taken of 4, 1 of them in part, and 2 lines left out.
    const std::string table = home / "mixed.csv";
    WriteText(table, "Код;Наименование;Перечень\n"
                     "10000;тестовая промышленность;тестовый список ветви\n"
                     "49991;тестовая запретная группа;тестовый запретный список\n"
                     "90001;;\n"
                     "90002;пробная отрасль;\n");
    const auto r = Call({"--import", "--dry-run", table});
    EXPECT_EQ(r.status, kExitImportPartial) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "taken 2 of 4 records, 1 of them in part; 2 lines left out")
        << r.out;
    EXPECT_NE(r.out.find("mixed.csv:2: 10000: "), std::string::npos) << "said: " << r.out;
    // The closing note counts the partly taken record as well: the 2 lines left out and the 1
    // refused list make 3.
    EXPECT_NE(r.err.find("3 line(s) left out, listed above"), std::string::npos) << r.err;
}

// A table whose lists stand in a memo file: read with it, and without it the names are stored
// but the import says the lists were left out and does not exit 0.
TEST_F(command_line_import, a_dbf_with_its_memo_file_or_without_it) {
    const auto made = readers::fixtures::MakeDbfWithMemo(readers::fixtures::Sample(),
                                                         readers::TextEncoding::Cp866, 0x26,
                                                         readers::fixtures::MemoKind::FoxPro);
    const std::string table = home / "table.dbf";
    WriteText(table, made.dbf);
    // Only the .dbf has been written so far, so the texts kept in the memo file cannot be found.
    const auto without = Call({"--import", table});
    EXPECT_EQ(without.status, kExitImportPartial) << without.err;
    EXPECT_EQ(without.out.substr(0, without.out.find('\n')),
              "taken 3 of 3 records, 2 of them in part; 0 lines left out")
        << "each of the two lists in the memo file counts, its record taken";
    EXPECT_NE(without.out.find("table.fpt or "), std::string::npos) << without.out;
    EXPECT_NE(without.out.find("the texts of 2 records are left out"), std::string::npos)
        << without.out;
    // The look-up prints the name and then the list, each on its own line; with no list, the
    // second line is empty.
    EXPECT_EQ(Call({"90001"}).out, "пробная отрасль первая\n\n") << "no list";

    // The memo file has the table's name with another extension and lies beside it. The command is
    // then the same as before, so the file's presence alone makes the difference.
    WriteText(home / "table.fpt", made.memo);
    // Imported over the names stored a moment ago, without removing them: the records are known by
    // now and gain their lists.
    const auto with = Call({"--import", table});
    EXPECT_EQ(with.status, kExitOk) << with.err;
    EXPECT_EQ(Call({"90001"}).out,
              "пробная отрасль первая\nпредприятия для проверки чтения, ёмкости и склады\n");
}

// One case of the format test. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct Format {
    const char* name;
    const char* file;
    // Called inside the test body, so the file's bytes are built only when that case runs, not
    // while the test program starts.
    std::function<std::string()> make;
    // The words between the file name and the record count in the report. Some cases expect an
    // encoding after the format; others, such as XLSX and PDF, expect the format alone.
    const char* read; // what the import says it read
};

// Combines the parameter with the fixture above, so each format also starts with an empty data
// folder, and no record can come from the file of another format.
class command_line_imports_each_format : public testing::WithParamInterface<Format>,
                                         public command_line_import {};

// The same sample goes through each format and must come out as the same 3 records with the same
// texts, so a difference points to the reader and not to the data.
TEST_P(command_line_imports_each_format, and_a_new_run_looks_it_up) {
    const std::string file = home / GetParam().file;
    WriteText(file, GetParam().make());
    const auto r = Call({"--import", "--ends-whole", file});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("read " + file + ": " + GetParam().read + ", 3 record(s)"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(Call({"90001"}).out,
              "пробная отрасль первая\nпредприятия для проверки чтения, ёмкости и склады\n");
    EXPECT_EQ(Call({"--names", "90003"}).out, "проверочное хозяйство\n");
    // Code 21241 keeps its compiled-in name: an import adds to the tables in use and does not
    // replace them.
    EXPECT_EQ(Call({"--names", "21241"}).out, "птицеводство яичное\n");
}

// The last argument names each case after Format::name, so a failure shows dbf_cp866, for example,
// and not an index. A new format needs only a row here: a file name, the function that makes the
// bytes and the words expected in the report.
INSTANTIATE_TEST_SUITE_P(
    formats, command_line_imports_each_format,
    testing::Values(
        Format{"published_windows_1251", "table.txt",
               [] {
                   return readers::fixtures::MakePublished(readers::fixtures::Sample(),
                                                           readers::TextEncoding::Windows1251);
               },
               "published text, Windows-1251"},
        Format{"csv_koi8r", "table.csv",
               [] {
                   return readers::fixtures::MakeDelimited(readers::fixtures::Sample(),
                                                           readers::TextEncoding::Koi8r);
               },
               "CSV/TSV, KOI8-R"},
        Format{"tsv_utf8", "table.tsv",
               [] {
                   return readers::fixtures::MakeDelimited(readers::fixtures::Sample(),
                                                           readers::TextEncoding::Utf8,
                                                           {'\t', false, false, false});
               },
               "CSV/TSV, UTF-8"},
        Format{"dbf_cp866", "table.dbf",
               [] {
                   return readers::fixtures::MakeDbf(readers::fixtures::Sample(),
                                                     readers::TextEncoding::Cp866, 0x26);
               },
               "DBF, CP866"},
        Format{"html_windows_1251", "table.html",
               [] {
                   return readers::fixtures::MakeHtml(readers::fixtures::Sample(),
                                                      readers::TextEncoding::Windows1251, true);
               },
               "HTML, Windows-1251"},
        Format{"xlsx", "table.xlsx",
               [] { return readers::fixtures::MakeXlsx(readers::fixtures::Sample()); }, "XLSX"},
        Format{"ods", "table.ods",
               [] { return readers::fixtures::MakeOds(readers::fixtures::Sample()); }, "ODS"},
        Format{"xls", "table.xls",
               [] { return readers::fixtures::MakeXls(readers::fixtures::Sample()); }, "XLS"},
        Format{"xls_excel_5_in_its_code_page", "table5.xls",
               [] { return readers::fixtures::MakeXls5(readers::fixtures::Sample()); },
               "XLS, Windows-1251"},
        Format{"docx", "table.docx",
               [] { return readers::fixtures::MakeDocx(readers::fixtures::Sample()); }, "DOCX"},
        Format{"doc", "table.doc",
               [] { return readers::fixtures::MakeDoc(readers::fixtures::Sample()); }, "DOC"},
        Format{"rtf_windows_1251", "table.rtf",
               [] { return readers::fixtures::MakeRtf(readers::fixtures::Sample()); },
               "RTF, Windows-1251"},
        Format{"rtf_unicode", "table-u.rtf",
               [] {
                   // The same maker as in the row above, asked for its Unicode style; the report
                   // then names no code page.
                   return readers::fixtures::MakeRtf(readers::fixtures::Sample(),
                                                     {readers::fixtures::RtfStyle::Unicode});
               },
               "RTF"},
        Format{"pdf", "table.pdf",
               [] { return readers::fixtures::MakePdf(readers::fixtures::Sample()); }, "PDF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(command_line_import, usage_errors_exit_2) {
    // No file at all, unknown values for two options, an unknown option, a file given to
    // --forget-import, and an option without its value.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--import"},
                                                 {"--import", "--input-format=bogus", kTable},
                                                 {"--import", "--encoding", "ebcdic", kTable},
                                                 {"--import", "--bogus", kTable},
                                                 {"--forget-import", kTable},
                                                 {"--import", "--introduction"}}) {
        const auto r = Call(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_EQ(Lines(r.err), 1u) << r.err;
    }
    // Looked at once after all the rows: no usage error may get far enough to create the data
    // folder.
    EXPECT_FALSE(std::filesystem::exists(home / "okonh"));
}

// --format is the look-up's output form; the import's input format is --input-format. Either
// given where the other belongs is a usage error that names the right one.
TEST_F(command_line_import, format_and_input_format_are_not_taken_for_each_other) {
    // For a look-up the advice repeats the value given, so --format=csv leads to
    // --input-format=csv. For an import only the option's name is required in the message. The
    // last row is the reverse mistake, an input format given to a look-up.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } rows[] = {
        {{"--format=csv", "51222"}, "--input-format=csv"},
        {{"--per-code", "--format", "dbf", "51222"}, "--input-format=dbf"},
        {{"--find", "--format=html", "яиц"}, "--input-format=html"},
        {{"--import", "--format=csv", kTable}, "--input-format="},
        {{"--import", "--format", "text", kTable}, "--input-format="},
        {{"--input-format=csv", "51222"}, "goes with --import"},
    };
    for (const auto& row : rows) {
        const auto r = Call(row.args);
        EXPECT_EQ(r.status, 2) << row.args.front();
        // Standard output must stay empty, so a script that reads it never gets half an answer
        // along with the error.
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_EQ(Lines(r.err), 1u) << r.err;
        EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(home / "okonh"));
}

TEST_F(command_line_import, input_format_is_the_one_the_file_is_read_as) {
    const std::string file = home / "table.csv";
    WriteText(file, readers::fixtures::MakeDelimited(readers::fixtures::Sample(),
                                                     readers::TextEncoding::Utf8));
    // The file is plain CSV but is asked for as DBF. The option decides, so the import fails and
    // does not fall back to what the file holds.
    const auto wrong = Call({"--import", "--input-format=dbf", file});
    EXPECT_EQ(wrong.status, 1) << wrong.err;
    EXPECT_FALSE(std::filesystem::exists(Store()));
    // The same file with the right format, the value now given as a separate word. The failed
    // attempt before it must not stand in the way.
    const auto right = Call({"--import", "--input-format", "csv", file});
    ASSERT_EQ(right.status, 0) << right.err;
    EXPECT_NE(right.out.find("read " + file + ": CSV/TSV, UTF-8"), std::string::npos) << right.out;
    EXPECT_EQ(Call({"--names", "90003"}).out, "проверочное хозяйство\n");
}

// Two imports at the same moment, in two processes, each storing records of its own one file at
// a time: every record of both must end up stored, none dropped by the other's rename.
TEST_F(command_line_import, two_imports_at_once_keep_each_others_records) {
    // Twelve imports for each process, run one after another, give the two many chances to meet
    // between reading the store and replacing it.
    constexpr int kRounds = 12;
    struct Taken {
        std::string code, name;
    };
    std::vector<std::vector<std::string>> files(2);
    std::vector<Taken> taken;
    for (int who = 0; who < 2; ++who)
        for (int i = 0; i < kRounds; ++i) {
            // The codes of the two processes do not overlap: the first has 90010 to 90021, the
            // second 90050 to 90061. A missing record was therefore lost in the store and not
            // replaced by the other process.
            const Taken t{std::to_string(90010 + who * 40 + i),
                          std::string(who == 0 ? "первая" : "вторая") +
                              " пробная загрузка, запись " + std::to_string(i)};
            files[who].push_back(home / (t.code + ".csv"));
            WriteText(files[who].back(), t.code + ";" + t.name + "\n");
            taken.push_back(t);
        }
    // Used as a starting gate. Nothing is ever written to it; the children wait for its end.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int who = 0; who < 2; ++who) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Both start together once the parent closes its end of the pipe.
            ::close(start[1]);
            char c;
            // read returns 0 only when no process holds the writing end any more. That is why the
            // child closes its own copy first: it would otherwise wait for itself.
            while (::read(start[0], &c, 1) > 0) {
            }
            // The child leaves through _exit with status 0 or 1. A normal return would carry on
            // with the remaining tests in the child and destroy the fixture's folder while the
            // others still use it.
            for (const auto& file : files[who])
                if (Call({"--import", file}).status != 0)
                    ::_exit(1);
            ::_exit(0);
        }
        children.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Checks for a normal end first, because the exit status means nothing for a child killed
        // by a signal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // Both children have ended by now, so the store is at rest; each of the 24 records must be
    // found in it.
    for (const auto& t : taken)
        EXPECT_EQ(Call({"--names", t.code}).out, t.name + "\n") << t.code;
}

// Another import holding the store past the wait: refused, said so, nothing written.
TEST_F(command_line_import, an_import_held_up_too_long_is_refused_and_writes_nothing) {
    ASSERT_EQ(Call({"--import", "--ends-whole", kTable}).status, kExitImportPartial);
    const std::string before = ReadText(Store());
    const std::string file = home / "other.csv";
    WriteText(file, "90001;пробная отрасль, не дождавшаяся очереди\n");
    // A lock of its own open file, as another process would hold it.
    const int held = ::open(UserTablesLockPath(home / "okonh").c_str(), O_RDWR | O_CLOEXEC);
    // Opened without O_CREAT, so the lock file must already be there: the import above has left it
    // behind.
    ASSERT_GE(held, 0);
    // flock belongs to the open file and not to the process, so this lock also holds off a second
    // opening of the file within this program. LOCK_NB makes the test fail at once, and not hang,
    // if the lock is already taken.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const struct {
        const char* name;
        std::vector<std::string> args;
    } rows[] = {
        {"import", {"--import", file}},
        {"forget", {"--forget-import"}},
    };
    for (const auto& row : rows) {
        // A steady clock, so a change of the system time during the wait cannot spoil the
        // measurement.
        const auto started = std::chrono::steady_clock::now();
        const auto r = Call(row.args);
        EXPECT_EQ(r.status, 1) << row.name;
        // Only the lower bound is checked: the command must have waited its full time before
        // giving up, while a slow machine may take longer.
        EXPECT_GE(std::chrono::steady_clock::now() - started, kStoreLockWait) << row.name;
        EXPECT_NE(r.err.find("another import into " + home / "okonh" + " is still running"),
                  std::string::npos)
            << row.name << ": " << r.err;
        EXPECT_EQ(ReadText(Store()), before) << row.name;
    }
    // A dry run writes nothing, so it does not wait.
    const auto dry = Call({"--import", "--dry-run", file});
    // Run while the lock is still held. Status 0 shows that the file itself is good, so the
    // refusal above was due to the lock alone.
    EXPECT_EQ(dry.status, 0) << dry.err;
    ::close(held);
    // Closing the only descriptor has released the lock, and the same file that was refused above
    // now goes in.
    EXPECT_EQ(Call({"--import", file}).status, 0) << "the lock is free again";
    EXPECT_EQ(Call({"--names", "90001"}).out, "пробная отрасль, не дождавшаяся очереди\n");
}

} // namespace
} // namespace okonh::cli
