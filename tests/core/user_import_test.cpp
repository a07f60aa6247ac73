// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "RecordingFileSystem.h"
#include "TempFolder.h"
#include "okonh/UserImport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace okonh {
namespace {

using test::ReadText;
using test::RecordingFileSystem;
using test::TempFolder;
using test::WriteText;

// Checks what importing a user's CSV does to the stored tables and how the result is worded. The
// fixture gives a test its own temporary home, writes the CSV there and builds the request.
// RunImport can be handed a file system that records its calls, so a test compares the calls, the
// returned status and the file left on disk. The cases are a plain store, a dry run, no data
// folder, a damaged store and a failing write. Two tests without the fixture check the summary
// line in Russian and English.
class run_import : public testing::Test {
protected:
    TempFolder home;
    // Initialised from `home`, so it must stay declared after it. It is just a path here: the
    // import makes the folder.
    std::string folder = home / "okonh";

    ImportRequest Request(const std::string& csv) {
        const std::string file = home / "copy.csv";
        WriteText(file, csv);
        ImportRequest request;
        request.folder = folder;
        request.files = {file};
        request.date = "2026-12-25";
        return request;
    }
};

constexpr const char* kTwo = "90001;пробная отрасль первая\n90002;пробная отрасль вторая\n";

TEST_F(run_import, writes_the_store_in_the_order_that_survives_a_crash) {
    const std::vector<std::string> expected = {"create", "write",  "sync",
                                               "close",  "rename", "sync folder"};
    // The first import makes the folder (the lock is made there first); a later one finds it.
    for (const bool again : {false, true}) {
        // A fresh recorder for each round, or the second round's calls would be added to the
        // first's.
        RecordingFileSystem fs;
        const ImportResult result = RunImport(Request(kTwo), fs);
        ASSERT_EQ(result.status, ImportStatus::Stored) << result.error;
        EXPECT_EQ(fs.calls, expected) << (again ? "second import" : "first import");
    }
    std::string error;
    UserTables stored;
    ASSERT_TRUE(ParseUserTables(ReadText(UserTablesPath(folder)), stored, error)) << error;
    // Still two after importing the same file twice: the second import replaces the records of a
    // code and adds none.
    EXPECT_EQ(stored.names.size(), 2u);
}

TEST_F(run_import, a_dry_run_touches_nothing) {
    ImportRequest request = Request(kTwo);
    request.dryRun = true;
    RecordingFileSystem fs;
    const ImportResult result = RunImport(request, fs);
    // A dry run reports Stored as well, so the status does not tell whether anything was written;
    // the next two checks do.
    EXPECT_EQ(result.status, ImportStatus::Stored);
    EXPECT_TRUE(fs.calls.empty());
    EXPECT_FALSE(std::filesystem::exists(folder)) << "not even the lock's folder";
    // What the window would put into use.
    ASSERT_EQ(result.after.User().names.size(), 2u);
    EXPECT_EQ(result.after.User().names[1].text, "пробная отрасль вторая");
}

// With no data folder (no HOME, no XDG_DATA_HOME) there is nowhere to store: a dry run is
// refused as the import is, not answered with a store at "/tables.tsv".
TEST_F(run_import, no_data_folder_refuses_a_dry_run_as_the_import) {
    for (const bool dryRun : {false, true}) {
        ImportRequest request = Request(kTwo);
        request.folder.clear();
        request.dryRun = dryRun;
        RecordingFileSystem fs;
        const ImportResult result = RunImport(request, fs);
        EXPECT_EQ(result.status, ImportStatus::Busy) << (dryRun ? "dry run" : "import");
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(result.error.rfind("no data folder: ", 0), 0u) << result.error;
        EXPECT_TRUE(fs.calls.empty());
        EXPECT_EQ(result.after.status.path, "") << (dryRun ? "dry run" : "import");
    }
}

// The command line refuses a store it cannot read, the window replaces it; neither builds on it.
TEST_F(run_import, a_damaged_store_is_refused_or_replaced_as_asked) {
    std::filesystem::create_directories(folder);
    // The text breaks off inside a record and has no closing "end" line.
    const std::string damaged = "okonh-user-tables\t1\nname\t90001\t0\tобрезано";
    const struct {
        const char* name;
        DamagedStore damaged;
        ImportStatus status;
        bool replaced;
    } rows[] = {
        {"refuse", DamagedStore::Refuse, ImportStatus::StoreUnusable, false},
        {"replace", DamagedStore::Replace, ImportStatus::Stored, true},
    };
    for (const auto& row : rows) {
        // Written again for each row, since a replacing import overwrites it.
        WriteText(UserTablesPath(folder), damaged);
        ImportRequest request = Request(kTwo);
        request.damaged = row.damaged;
        RecordingFileSystem fs;
        const ImportResult result = RunImport(request, fs);
        EXPECT_EQ(result.status, row.status) << row.name;
        EXPECT_EQ(result.before.state, UserDataState::Damaged) << row.name;
        EXPECT_EQ(result.replacedUnusable, row.replaced) << row.name;
        // One column serves both ways: a refused store must stay byte for byte, a replaced one
        // must differ.
        EXPECT_EQ(ReadText(UserTablesPath(folder)) != damaged, row.replaced) << row.name;
        EXPECT_EQ(fs.calls.empty(), !row.replaced) << row.name;
    }
}

TEST_F(run_import, a_failed_write_is_said_and_leaves_the_store) {
    class FullDisk : public RecordingFileSystem {
        long Write(int, const char*, std::size_t) override {
            errno = ENOSPC;
            return -1;
        }
    };
    // Goes through the real file system, so that there is a store to lose when the next import
    // fails.
    ASSERT_EQ(RunImport(Request("90001;пробная отрасль первая\n")).status, ImportStatus::Stored);
    const std::string before = ReadText(UserTablesPath(folder));
    FullDisk fs;
    const ImportResult result = RunImport(Request(kTwo), fs);
    EXPECT_EQ(result.status, ImportStatus::NotStored);
    EXPECT_NE(result.error.find("cannot write"), std::string::npos) << result.error;
    EXPECT_EQ(ReadText(UserTablesPath(folder)), before);
}

// The last two digits decide: 1 and 21 take «записи», while 11 and 111 take «записей» although
// they end in 1 too. The count of lines left out stands after a colon, so its wording does not
// change.
TEST(import_count_line, russian_genitive_follows_the_number) {
    const struct {
        std::size_t records;
        const char* line;
    } rows[] = {
        {1, "Взято 0 из 1 записи; пропущено строк: 1"},
        {2, "Взято 0 из 2 записей; пропущено строк: 1"},
        {11, "Взято 0 из 11 записей; пропущено строк: 1"},
        {21, "Взято 0 из 21 записи; пропущено строк: 1"},
        {111, "Взято 0 из 111 записей; пропущено строк: 1"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ImportCountLineRu({0, row.records, 1}), row.line) << row.records;
}

// English takes its form from each number: the records' and the lines'.
TEST(import_count_line, english_singular_and_plural_follow_each_number) {
    // 21 takes the plural here, unlike in the Russian table, and so does 0: the singular is for 1
    // alone.
    const struct {
        ImportCounts counts;
        const char* line;
    } rows[] = {
        {{1, 1, 1}, "taken 1 of 1 record; 1 line left out"},
        {{2, 2, 2}, "taken 2 of 2 records; 2 lines left out"},
        {{0, 1, 0}, "taken 0 of 1 record; 0 lines left out"},
        {{21, 21, 21}, "taken 21 of 21 records; 21 lines left out"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ImportCountLine(row.counts, Language::English), row.line) << row.line;
    EXPECT_EQ(ImportCountLineRu({2, 2, 1}), "Взято 2 из 2 записей; пропущено строк: 1");
}

} // namespace
} // namespace okonh
