// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Fixture.h"
#include "RandomTables.h"
#include "RecordingFileSystem.h"
#include "ScanAgreement.h"
#include "TempFolder.h"
#include "okonh/Classifier.h"
#include "okonh/ClassifierData.h"
#include "okonh/KeyStore.h"
#include "okonh/Messages.h"
#include "okonh/Record.h"
#include "okonh/RegularFile.h"
#include "okonh/UserTables.h"
#include "okonh/utils.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace okonh {
namespace {

using test::Cp;
using test::ReadText;
using test::RecordingFileSystem;
using test::TempFolder;
using test::U8;
using test::WriteText;

// Synthetic records made for these tests; 10000 and 20000 are compiled in.
UserTables Sample(const std::string& name = "тестовая группа один") {
    UserTables t;
    // Records name their source by index into this list. Index 0 is cited by the name of 19991
    // alone; index 1 by the name of 21241, the enterprise list and the introduction. The merge
    // test relies on this: once the name of 19991 is replaced, the first file is cited by nothing
    // and must drop out.
    t.citations = {{"первый.csv", "2026-01-02"}, {"second.dbf", "2026-03-04"}};
    t.names = {{"19991", name, 0}, {"21241", "тестовое имя птицеводства", 1}};
    t.enterprises = {{"19991", "тестовое предприятие, ещё одно", 1}};
    // A tab at the start of a line and an empty last line are what a tab-separated text format
    // loses most easily.
    t.introduction = {"ТЕСТОВОЕ ВВЕДЕНИЕ", "\tабзац с табуляцией", ""};
    t.introductionCitation = 1;
    return t;
}

// Compares the formatted texts, so a difference shows up as readable lines. A field that
// FormatUserTables did not write would go unnoticed here.
void ExpectSame(const UserTables& a, const UserTables& b) {
    EXPECT_EQ(FormatUserTables(a), FormatUserTables(b));
}

TEST(user_tables, format_and_parse_round_trip) {
    UserTables back;
    std::string error;
    ASSERT_TRUE(ParseUserTables(FormatUserTables(Sample()), back, error)) << error;
    // Must stop the test on failure, because the next lines index into the vector.
    ASSERT_EQ(back.names.size(), 2u);
    EXPECT_EQ(back.names[1].text, "тестовое имя птицеводства");
    // The citation index is followed to its file, so a parser that renumbered or mixed up the
    // citations would be caught even with the right number of them.
    EXPECT_EQ(back.citations[back.names[1].citation].file, "second.dbf");
    EXPECT_EQ(back.introduction[1], "\tабзац с табуляцией");
    EXPECT_EQ(back.introduction[2], "");
    EXPECT_EQ(back.LastDate(), "2026-03-04");
    ExpectSame(back, Sample());
}

TEST(user_tables, every_cut_of_the_file_is_refused) {
    const std::string whole = FormatUserTables(Sample());
    // Runs from the empty text up to one byte short of the whole, so even a file that lacks just
    // its final line break must be refused.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        UserTables back;
        std::string error;
        EXPECT_FALSE(ParseUserTables(whole.substr(0, size), back, error)) << size;
        EXPECT_FALSE(error.empty());
        // A refused text must leave the tables empty, not filled up to the place of the fault, so
        // that a caller cannot take half a store for a whole one.
        EXPECT_TRUE(back.Empty());
    }
}

// One edit of a well-formed store: the first place where `from` occurs is replaced by `to`. The
// result must be refused with an error that names a line.
struct Damage {
    const char* name;
    const char* from;
    const char* to;
};

class user_tables_refuses : public testing::TestWithParam<Damage> {};

TEST_P(user_tables_refuses, a_damaged_store) {
    std::string text = FormatUserTables(Sample());
    const auto at = text.find(GetParam().from);
    // Guards the rows themselves: if the format changes and `from` no longer occurs, the row fails
    // here instead of replace() throwing on a position past the end.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string_view(GetParam().from).size(), GetParam().to);
    UserTables back;
    std::string error;
    EXPECT_FALSE(ParseUserTables(text, back, error));
    EXPECT_NE(error.find("line "), std::string::npos) << error;
}

// The sample's "end" line says 8, which matches 2 citations, 2 names, 1 list and 3 introduction
// lines. Turning a name into a comment therefore leaves the count wrong by one. The other rows
// break one rule each: citation 7 where there are just two, and code 11111 after 19991 where codes
// must ascend.
INSTANTIATE_TEST_SUITE_P(cases, user_tables_refuses,
                         testing::Values(Damage{"other_file", "okonh-user-tables\t1",
                                                "okonh-user-tables\t2"},
                                         Damage{"lost_line", "name\t21241", "# name\t21241"},
                                         Damage{"unknown_citation", "19991\t0\t", "19991\t7\t"},
                                         Damage{"out_of_order", "name\t21241", "name\t11111"},
                                         Damage{"unknown_kind", "list\t", "lust\t"},
                                         Damage{"text_after_end", "end\t8\n", "end\t8\nname\t1\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Fails (or, with `kill`, abandons the run as a killed program would) at the n-th call that
// changes the disk; every other call is the real one.
class FailingFileSystem : public StoreFileSystem {
public:
    // Thrown in place of a failure code, so that no error handling of the writer runs, as none
    // would in a killed program. A type of its own keeps the tests from catching some other
    // exception by mistake.
    struct Killed {};
    // Calls are numbered from 1. With `failAt` 0 nothing fails, and the object just counts the
    // calls a store makes.
    FailingFileSystem(int failAt, bool kill) : m_failAt(failAt), m_kill(kill) {}
    int calls = 0;

    // This and the other overrides ask Step() first. When it is their turn to fail, they return -1
    // with errno set and leave the disk alone; Close is the exception.
    int MakeFolder(const std::string& p) override {
        return Step() ? StoreFileSystem::MakeFolder(p) : -1;
    }
    int CreateUnique(const std::string& b, std::string& p) override {
        return Step() ? StoreFileSystem::CreateUnique(b, p) : -1;
    }
    // The writer has to go on after a short write: 100 bytes go as 50, 25, 12, 6, 3, 2, 1 and 1. A
    // single byte is not halved, since a write of 0 bytes would make no progress.
    long Write(int fd, const char* d, std::size_t n) override {
        // A short write first, as a filling disk gives, then the failure.
        return Step() ? StoreFileSystem::Write(fd, d, n > 1 ? n / 2 : n) : -1;
    }
    int Sync(int fd) override { return Step() ? StoreFileSystem::Sync(fd) : -1; }
    int Close(int fd) override {
        // The descriptor goes also when the close is reported failed.
        if (!Step()) {
            StoreFileSystem::Close(fd);
            return -1;
        }
        return StoreFileSystem::Close(fd);
    }
    int Rename(const std::string& a, const std::string& b) override {
        return Step() ? StoreFileSystem::Rename(a, b) : -1;
    }
    int Remove(const std::string& p) override { return Step() ? StoreFileSystem::Remove(p) : -1; }
    int SyncFolder(const std::string& p) override {
        return Step() ? StoreFileSystem::SyncFolder(p) : -1;
    }

private:
    // Decides for each call whether it is the one to fail. It returns true to let the real call
    // run, returns false with errno set as a full disk does, or throws Killed.
    bool Step() {
        // Compared for equality, so with `failAt` 3 the third call fails and the fourth is real
        // again. That lets the writer remove its temporary file after the failure.
        if (++calls != m_failAt)
            return true;
        if (m_kill)
            throw Killed{};
        errno = ENOSPC;
        return false;
    }
    int m_failAt;
    bool m_kill;
};

// Lists everything in the folder, subfolders and symlinks included. It throws when the folder does
// not exist.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // The order of a directory listing is unspecified; without sorting, comparing with an expected
    // list would be chance.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(user_tables_store, a_failed_write_at_any_step_leaves_the_old_store_whole) {
    TempFolder home;
    const std::string folder = home / "okonh";
    ASSERT_EQ(WriteUserTables(folder, Sample("старое имя")), "");
    const std::string old = ReadText(UserTablesPath(folder));

    // A run without failures, to learn how many calls replacing an existing store takes. The loop
    // below then fails each of them in turn.
    FailingFileSystem count(0, false);
    ASSERT_EQ(WriteUserTables(folder, Sample("новое имя"), count), "");
    // Puts the old store back, so that the first failing run starts from the state kept in `old`.
    ASSERT_EQ(WriteUserTables(folder, Sample("старое имя")), "");
    // Keeps the loop from passing with little or nothing to try, should the writer stop going
    // through this file system.
    ASSERT_GE(count.calls, 5);
    for (int step = 1; step <= count.calls; ++step) {
        FailingFileSystem failing(step, false);
        const std::string error = WriteUserTables(folder, Sample("новое имя"), failing);
        const std::string now = ReadText(UserTablesPath(folder));
        // Only a failed sync of the folder comes after the rename: the new store is whole then.
        if (now != old) {
            EXPECT_EQ(now, FormatUserTables(Sample("новое имя"))) << step;
            // The next round compares with `old` again, so a store that did get replaced is
            // written back first.
            ASSERT_EQ(WriteUserTables(folder, Sample("старое имя")), "");
        }
        EXPECT_FALSE(error.empty()) << step;
        // After a failure the writer must also have taken away its temporary file: nothing but the
        // store may remain.
        EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"tables.tsv"}) << step;
    }
}

TEST(user_tables_store, tables_larger_than_a_load_reads_back_are_not_stored) {
    TempFolder home;
    const std::string folder = home / "okonh";
    ASSERT_EQ(WriteUserTables(folder, Sample("старое имя")), "");
    const std::string old = ReadText(UserTablesPath(folder));
    UserTables big = Sample();
    // This one text is already as long as the largest file a load accepts; the other lines of the
    // store push it past the limit.
    big.enterprises[0].text.assign(kMaxUserTablesBytes, 'x');
    const std::string error = WriteUserTables(folder, big);
    EXPECT_NE(error.find("nothing stored"), std::string::npos) << error;
    EXPECT_EQ(ReadText(UserTablesPath(folder)), old);
    // The refused write must leave behind a store that still loads, not merely the same bytes.
    EXPECT_EQ(LoadClassifierData(folder).status.state, UserDataState::InUse);
}

TEST(user_tables_store, a_run_killed_at_any_step_leaves_one_whole_store) {
    TempFolder home;
    const std::string folder = home / "okonh";
    ASSERT_EQ(WriteUserTables(folder, Sample("старое имя")), "");
    for (int step = 1; step <= 8; ++step) {
        FailingFileSystem killing(step, true);
        // A step beyond the writer's last call throws nothing; the run then ends as an ordinary
        // store, which the checks below accept too.
        try {
            WriteUserTables(folder, Sample("новое имя"), killing);
        } catch (const FailingFileSystem::Killed&) {
        }
        // The program starts again: it finds the old store or the new one, never a mix.
        const ClassifierData data = LoadClassifierData(folder);
        ASSERT_EQ(data.status.state, UserDataState::InUse) << step << data.status.detail;
        const std::string name = U8(FindByCodes("19991", data.names));
        EXPECT_TRUE(name == "старое имя" || name == "новое имя") << step << name;
        ASSERT_EQ(WriteUserTables(folder, Sample("старое имя")), "");
    }
}

TEST(user_tables_store, a_symlink_at_a_temporary_name_is_not_followed) {
    // The names a writer would try next are taken by symlinks to a file someone else owns.
    class Guessed : public StoreFileSystem {
    public:
        // The first two tries meet the planted symlink and the third finds a free name, so the
        // writer has to try again more than once.
        std::vector<std::string> suffixes{".planted", ".planted", ".free"};
        std::size_t next = 0;

    protected:
        // at() throws if the writer asks for a fourth name, so endless retrying would end the test
        // instead of hanging it.
        std::string UniqueSuffix() override { return suffixes.at(next++); }
    };
    TempFolder home;
    const std::string folder = home / "okonh";
    // Made by hand, because the symlinks must be in place before the first store is written.
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string victim = home / "victim";
    WriteText(victim, "not to be touched");
    ASSERT_EQ(::symlink(victim.c_str(), (UserTablesPath(folder) + ".planted").c_str()), 0);
    // A second trap at the plain ".tmp" name, for a writer that would use a fixed temporary name.
    ASSERT_EQ(::symlink(victim.c_str(), (UserTablesPath(folder) + ".tmp").c_str()), 0);
    Guessed fs;
    EXPECT_EQ(WriteUserTables(folder, Sample(), fs), "");
    EXPECT_EQ(ReadText(victim), "not to be touched");
    EXPECT_EQ(ReadText(UserTablesPath(folder)), FormatUserTables(Sample()));
    // Shows that the taken names were really tried and passed over; the checks above would also
    // hold if the writer had not met them.
    EXPECT_EQ(fs.next, 3u);
}

// Sets the last-written time of `path` itself (a symlink, not its target) `age` seconds back.
void Age(const std::string& path, std::time_t age) {
    // utimensat takes the access time first and the modification time second; both are set to the
    // same moment.
    const timespec times[2] = {{std::time(nullptr) - age, 0}, {std::time(nullptr) - age, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST(user_tables_store, stale_temporary_files_of_the_user_go_and_nothing_else) {
    TempFolder home;
    const std::string folder = home / "okonh";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string victim = home / "victim";
    WriteText(victim, "not to be touched");
    // The pattern of a leftover: the store's name, a dot, twelve letters or digits, and ".tmp".
    const std::string stale = "tables.tsv.Ab3dEf6hIj9L.tmp";
    // The first two rows fit in every respect and must go. The others each fail one condition: too
    // young, a symlink, a folder, no random part or one too short, something after ".tmp", a dash
    // among the twelve characters, another store's name, or the store itself.
    const struct {
        std::string name;
        char kind; // f file, l symlink to `victim`, d folder
        std::time_t age;
        bool goes;
    } rows[] = {
        {stale, 'f', 120, true},
        {"tables.tsv.zzzzzzzzzzzz.tmp", 'f', 3600 * 24 * 30, true},
        {"tables.tsv.Fresh0000000.tmp", 'f', 5, false}, // a store running now may own it
        {"tables.tsv.Link00000000.tmp", 'l', 120, false},
        {"tables.tsv.Dir000000000.tmp", 'd', 120, false},
        {"tables.tsv.tmp", 'f', 120, false},
        {"tables.tsv.short.tmp", 'f', 120, false},
        {"tables.tsv.Ab3dEf6hIj9L.tmp.keep", 'f', 120, false},
        {"tables.tsv.Ab3dEf6hIj9-.tmp", 'f', 120, false},
        {"names.tsv.Ab3dEf6hIj9L.tmp", 'f', 120, false},
        {"tables.tsv", 'f', 120, false},
    };
    for (const auto& row : rows) {
        const std::string path = folder + "/" + row.name;
        if (row.kind == 'f')
            WriteText(path, "left behind");
        else if (row.kind == 'l')
            ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
        else
            ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        // Must come after the entry is made, since making it sets its time to now.
        Age(path, row.age);
    }
    // Files of another user are not the store's leftovers.
    EXPECT_EQ(RemoveStaleTemporaries(folder, ::geteuid() + 1, std::time(nullptr)), 0u);
    EXPECT_EQ(FolderNames(folder).size(), std::size(rows));
    EXPECT_EQ(RemoveStaleTemporaries(folder, ::geteuid(), std::time(nullptr)), 2u);
    for (const auto& row : rows) {
        // lstat looks at the symlink itself; stat would follow it and report on `victim` instead.
        struct stat st {};
        EXPECT_EQ(::lstat((folder + "/" + row.name).c_str(), &st) != 0, row.goes) << row.name;
    }
    EXPECT_EQ(ReadText(victim), "not to be touched");
    // A folder that does not exist counts as one with nothing to remove.
    EXPECT_EQ(RemoveStaleTemporaries(home / "absent", ::geteuid(), std::time(nullptr)), 0u);
}

TEST(user_tables_store, the_next_store_removes_what_a_killed_store_left) {
    TempFolder home;
    const std::string folder = home / "okonh";
    ASSERT_EQ(WriteUserTables(folder, Sample("старое имя")), "");
    // Killed after its temporary file was made, before the rename.
    std::vector<std::string> names;
    // Looks for the first step whose kill leaves a second file. A kill at the create leaves just
    // the store; one at the write after it leaves the temporary file as well.
    for (int step = 1; step <= 8 && names.size() != 2; ++step) {
        FailingFileSystem killing(step, true);
        EXPECT_THROW(WriteUserTables(folder, Sample("новое имя"), killing),
                     FailingFileSystem::Killed);
        names = FolderNames(folder);
    }
    ASSERT_EQ(names.size(), 2u);
    // The leftover has a random name, so it is found as the entry that is not the store.
    const std::string left = folder + "/" + (names[0] == "tables.tsv" ? names[1] : names[0]);
    ASSERT_EQ(WriteUserTables(folder, Sample("новое имя")), "");
    EXPECT_EQ(FolderNames(folder).size(), 2u) << "a minute-young file may be a running store's";
    // One second past the minute within which a temporary file is taken to belong to a store still
    // running.
    Age(left, 61);
    ASSERT_EQ(WriteUserTables(folder, Sample("третье имя")), "");
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"tables.tsv"});
    EXPECT_EQ(ReadText(UserTablesPath(folder)), FormatUserTables(Sample("третье имя")));
}

TEST(user_tables_store, folders_are_created_private_and_forgetting_removes_the_store) {
    TempFolder home;
    // Two levels are missing under `home`, so the writer has to make the parent as well, and both
    // must come out private.
    const std::string folder = home / "share/okonh";
    ASSERT_EQ(WriteUserTables(folder, Sample()), "");
    for (const auto& path : {home / "share", folder}) {
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << path;
    }
    struct stat st {};
    ASSERT_EQ(::stat(UserTablesPath(folder).c_str(), &st), 0);
    // Only the bits for group and others are tested: the file must be closed to them, while the
    // owner's bits are left open.
    EXPECT_EQ(st.st_mode & 0077, 0u);
    EXPECT_EQ(ForgetUserTables(folder), "");
    EXPECT_FALSE(std::filesystem::exists(UserTablesPath(folder)));
    // An empty string means success for these functions, also when there was nothing to remove.
    EXPECT_EQ(ForgetUserTables(folder), "") << "forgetting twice is no fault";
    EXPECT_EQ(LoadClassifierData(folder).status.state, UserDataState::Absent);
    // A file where the folder would be: no store can be there, so nothing to forget either.
    const std::string file = home / "file";
    WriteText(file, "");
    EXPECT_EQ(LoadClassifierData(file).status.state, UserDataState::Absent);
    EXPECT_EQ(ForgetUserTables(file), "");
}

TEST(store_lock, one_holder_at_a_time_and_never_through_a_symlink) {
    using namespace std::chrono_literals;
    TempFolder home;
    // The folder is absent, so taking the lock has to make it. The modes checked below are
    // therefore those the lock code gives: 0600 for the file and 0700 for the folder.
    const std::string folder = home / "share/okonh";
    StoreLock first;
    // With a wait of 0 ms the lock is tried without waiting for another holder.
    ASSERT_EQ(LockUserTables(folder, first, 0ms), "");
    EXPECT_TRUE(first.Held());
    struct stat st {};
    ASSERT_EQ(::stat(UserTablesLockPath(folder).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    StoreLock second;
    // The holder is in this same process, so the lock must belong to the StoreLock object: a
    // second object is refused just as another program would be.
    const std::string refused = LockUserTables(folder, second, 100ms);
    EXPECT_NE(refused.find("another import into " + folder + " is still running after 100 ms"),
              std::string::npos)
        << refused;
    EXPECT_FALSE(second.Held());
    // The lock passes to `moved` and `first` holds nothing any more. If both kept it, the end of
    // `first` could release a lock still in use.
    StoreLock moved = std::move(first);
    EXPECT_FALSE(first.Held());
    EXPECT_NE(LockUserTables(folder, second, 0ms), "") << "moving keeps the lock";
    moved.Release();
    // Succeeds at once with no waiting time, so Release must have given the lock up by the time it
    // returns.
    EXPECT_EQ(LockUserTables(folder, second, 0ms), "");
    EXPECT_TRUE(second.Held());
    second.Release();

    // A symlink planted at the lock's name is refused, its target neither made nor changed.
    const std::string other = home / "elsewhere";
    const std::string planted = home / "planted-folder";
    ASSERT_EQ(::mkdir(planted.c_str(), 0700), 0);
    // The target does not exist. An open that followed the symlink and created the file would make
    // it, which the last check would see.
    ASSERT_EQ(::symlink(other.c_str(), UserTablesLockPath(planted).c_str()), 0);
    StoreLock third;
    EXPECT_NE(LockUserTables(planted, third, 0ms).find("cannot open the lock file"),
              std::string::npos);
    EXPECT_FALSE(third.Held());
    EXPECT_FALSE(std::filesystem::exists(other));
}

TEST(user_data_folder, follows_the_xdg_rules) {
    // XDG_DATA_HOME counts only when it holds an absolute path. Relative, empty and unset values
    // all fall back to ".local/share" under HOME, and with neither variable the answer is an empty
    // string, not a path at the root.
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } rows[] = {
        {"/data/home", "/home/u", "/data/home/okonh"},
        {"relative/dir", "/home/u", "/home/u/.local/share/okonh"},
        {"", "/home/u", "/home/u/.local/share/okonh"},
        {nullptr, "/home/u", "/home/u/.local/share/okonh"},
        {nullptr, nullptr, ""},
    };
    // Copied into a string before the variable is changed, because the pointer getenv returns may
    // not survive a setenv.
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    test::DataHome keep("/unused");
    for (const auto& row : rows) {
        row.xdg ? ::setenv("XDG_DATA_HOME", row.xdg, 1) : ::unsetenv("XDG_DATA_HOME");
        row.home ? ::setenv("HOME", row.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(UserDataFolder(), row.expected) << (row.xdg ? row.xdg : "(unset)");
    }
    ::setenv("HOME", oldHome.c_str(), 1);
}

TEST(read_regular_file, refuses_what_is_not_a_regular_file_without_reading_it) {
    TempFolder home;
    const std::string fifo = home / "fifo";
    // Opening a FIFO for reading normally blocks until someone writes to it, so code that opened
    // it plainly would hang here rather than fail.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = home / "big";
    WriteText(big, std::string(2048, 'x'));
    // "/dev/zero" would give bytes without end, and `big` holds 2048 bytes against a limit of
    // 1024. Both readers must refuse each path with the same reason.
    const struct {
        std::string path;
        const char* says;
    } rows[] = {
        {fifo, "not a regular file"},          {"/dev/zero", "not a regular file"},
        {home.Path(), "is a folder"},          {big, "larger than 1024 bytes"},
        {home / "absent", "cannot be opened"},
    };
    for (const auto& row : rows) {
        std::string content, error;
        EXPECT_FALSE(ReadRegularFile(row.path, 1024, content, error)) << row.path;
        EXPECT_NE(error.find(row.says), std::string::npos) << error;
        EXPECT_TRUE(content.empty());
        // Set by the callback, which the reader must not call even once for a refused file: a
        // caller may already act on the first piece.
        bool called = false;
        EXPECT_FALSE(ReadRegularFileLines(
            row.path, 1024, 64, [&called](std::string_view) { return called = true; }, error))
            << row.path;
        EXPECT_NE(error.find(row.says), std::string::npos) << error;
        EXPECT_FALSE(called) << row.path;
    }
}

// Read a piece at a time, a file comes whole and in order, each piece ending at a line break
// but the file's last when it has none there.
TEST(read_regular_file, a_piece_at_a_time_gives_whole_lines) {
    // The piece size is a wish, not a bound: with pieces of 8, the line of a hundred b's must
    // still come unbroken, since a piece other than the last may end only at a line break. At the
    // other end, pieces of one byte must still give whole lines.
    const struct {
        const char* name;
        std::string text;
        std::size_t piece;
    } rows[] = {
        {"lines_shorter_than_a_piece", "один\nдва\nтри\n", 8},
        {"a_line_longer_than_a_piece", "a\n" + std::string(100, 'b') + "\nc\n", 8},
        {"no_line_break_at_the_end", "a\nbb\nccc", 4},
        {"no_line_break_at_all", std::string(50, 'x'), 16},
        {"a_piece_of_one_byte", "a\n\nb\n", 1},
        {"empty", "", 16},
        {"the_whole_file_in_one_piece", "a\nb\n", 1024},
    };
    for (const auto& row : rows) {
        TempFolder home;
        WriteText(home / "f", row.text);
        std::string joined, error;
        std::vector<std::string> pieces;
        ASSERT_TRUE(ReadRegularFileLines(
            home / "f", 1024, row.piece,
            [&](std::string_view piece) {
                // Copied, because the view is only relied on during the call; the reader may use
                // its buffer again for the next piece.
                pieces.emplace_back(piece);
                return true;
            },
            error))
            << row.name << ": " << error;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            joined += pieces[i];
            // No piece may be empty, so the empty file must give no call at all.
            EXPECT_FALSE(pieces[i].empty()) << row.name;
            if (i + 1 < pieces.size()) {
                EXPECT_EQ(pieces[i].back(), '\n') << row.name << " piece " << i;
            }
        }
        EXPECT_EQ(joined, row.text) << row.name;
    }
    // Reading stops where the reader says.
    TempFolder home;
    WriteText(home / "f", "a\nb\nc\n");
    std::size_t calls = 0;
    std::string error;
    // The callback adds one to the count and returns false, so reading ends after the first piece.
    // The result is still true: stopping early is the reader's choice, not an error.
    EXPECT_TRUE(ReadRegularFileLines(
        home / "f", 1024, 2, [&calls](std::string_view) { return ++calls == 0; }, error));
    EXPECT_EQ(calls, 1u);
}

TEST(classifier_data, imported_records_replace_those_of_their_code_and_the_rest_stay) {
    TempFolder home;
    ASSERT_EQ(WriteUserTables(home.Path(), Sample()), "");
    const ClassifierData data = LoadClassifierData(home.Path());
    ASSERT_EQ(data.status.state, UserDataState::InUse) << data.status.detail;
    EXPECT_EQ(U8(FindByCodes("21241", data.names)), "тестовое имя птицеводства");
    EXPECT_EQ(U8(FindByCodes("19991", data.enterprises)), "тестовое предприятие, ещё одно");
    // Not covered by the import: still the compiled-in record.
    EXPECT_EQ(U8(FindByCodes("21241", data.enterprises)), "производство яиц");
    EXPECT_EQ(U8(FindByCodes("1", data.names)), "промышленность");
    // The sample brings two names but adds one: 19991 is new, while 21241 takes the place of a
    // compiled-in record.
    EXPECT_EQ(data.names.Count(), CompiledNames().size() + 1);
    ASSERT_EQ(data.introduction.size(), 3u);
    EXPECT_EQ(U8(data.introduction[0]), "ТЕСТОВОЕ ВВЕДЕНИЕ");
    const std::string report = DataReport(data);
    EXPECT_NE(report.find("imported, from " + UserTablesPath(home.Path())), std::string::npos);
    // The number in "imported-2" is the citation's place counted from 1, so this is second.dbf. It
    // gives the name of 21241, the list of 19991 and the three introduction lines.
    EXPECT_NE(report.find("imported-2 (imported): names 1, enterprises 1, introduction lines 3\n"
                          "    a copy of the classifier the user imported | imported 2026-03-04 | "
                          "second.dbf"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("by kind: classifier "), std::string::npos);
}

// The shipped sources' descriptions are data; an imported copy's is the program's own words, in
// the report's language.
TEST(classifier_data, the_report_describes_an_imported_copy_in_the_users_language) {
    TempFolder home;
    ASSERT_EQ(WriteUserTables(home.Path(), Sample()), "");
    const ClassifierData data = LoadClassifierData(home.Path());
    // The language is shared by the whole program, so it is kept here and put back right after the
    // report is made, before an expectation can fail.
    const Language was = MessageLanguage();
    SetMessageLanguage(Language::Russian);
    const std::string report = DataReport(data);
    SetMessageLanguage(was);
    EXPECT_NE(report.find("    копия классификатора, загруженная пользователем | загружена "
                          "2026-03-04 | second.dbf"),
              std::string::npos)
        << report;
}

// The tables in use with a made-up import laid over the compiled-in ones, as the command line
// answers from them: the index and the tree agree with scans about every imported code.
TEST(classifier_data, tables_with_a_random_import_answer_as_a_scan_does) {
    // Fixed seeds make each round repeatable, and the trace below names the seed in any failure.
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("test::MakeRandomTables(" + std::to_string(seed) + ")");
        const test::RandomTables made = test::MakeRandomTables(seed);
        UserTables user;
        user.citations = {{"made-up.csv", "2026-01-02"}};
        // Every made-up record cites index 0, the single citation above.
        for (const DataRecord& r : made.names)
            user.names.push_back({r.code, r.text, 0});
        for (const DataRecord& r : made.enterprises)
            user.enterprises.push_back({r.code, r.text, 0});
        ClassifierData data;
        std::string error;
        ASSERT_TRUE(BuildClassifierData(std::move(user), data, error)) << error;
        const RecordKinds nameKinds = NameKindsInUse(data);
        const RecordKinds enterpriseKinds = EnterpriseKindsInUse(data);
        // Gives a description of the first findings, or an empty text when index and scan agree;
        // the keys asked for lie in and around the imported codes.
        const std::string disagreement = test::PerCodeDisagreement(
            data.names, data.enterprises, nameKinds, enterpriseKinds,
            test::KeysNear(test::TableOf(made.names), test::TableOf(made.enterprises)));
        EXPECT_TRUE(disagreement.empty()) << disagreement;
        // Named variables, because the call below takes their addresses; both must live until it
        // returns.
        const CodeIndex nameIndex(data.names), enterpriseIndex(data.enterprises);
        const std::string inTree =
            test::TreeDisagreement(data.names, {data.names, data.enterprises, nameKinds,
                                                enterpriseKinds, &nameIndex, &enterpriseIndex});
        EXPECT_TRUE(inTree.empty()) << inTree;
    }
}

TEST(classifier_data, a_store_that_cannot_be_trusted_gives_the_compiled_in_tables) {
    const struct {
        const char* name;
        // Puts something unusable at the store's path inside the given folder. Each row has its
        // own folder, so no row sees what another left.
        std::function<void(const std::string&)> spoil;
        UserDataState state;
    } rows[] = {
        {"cut",
         [](const std::string& f) {
             const auto whole = FormatUserTables(Sample());
             WriteText(UserTablesPath(f), whole.substr(0, whole.size() / 2));
         },
         UserDataState::Damaged},
        {"fails_check",
         [](const std::string& f) {
             UserTables t = Sample();
             t.names[1].code = "41241"; // no branch begins with 4
             WriteText(UserTablesPath(f), FormatUserTables(t));
         },
         UserDataState::FailsCheck},
        {"folder", [](const std::string& f) { ::mkdir(UserTablesPath(f).c_str(), 0700); },
         UserDataState::Unreadable},
        {"fifo", [](const std::string& f) { ::mkfifo(UserTablesPath(f).c_str(), 0600); },
         UserDataState::Unreadable},
    };
    for (const auto& row : rows) {
        TempFolder home;
        row.spoil(home.Path());
        const ClassifierData data = LoadClassifierData(home.Path());
        EXPECT_EQ(data.status.state, row.state) << row.name;
        EXPECT_FALSE(data.status.detail.empty()) << row.name;
        // The fallback has to be complete: the number of names is the compiled-in one, and 21241
        // has its compiled-in name again. A store that is partly readable must not give some of
        // its records.
        EXPECT_EQ(data.names.Count(), CompiledNames().size()) << row.name;
        EXPECT_EQ(U8(FindByCodes("21241", data.names)), "птицеводство яичное") << row.name;
        EXPECT_NE(DataReport(data).find("tables in use: compiled-in"), std::string::npos);
    }
}

// `sealed` (as FormatUserTables seals it) with the seal the stores written first carry.
std::string WithFirstSeal(const std::string& sealed, const std::string& by) {
    // The search starts at the line break before the seal, and adding 1 steps to the "#" that
    // begins the line.
    const std::size_t seal = sealed.find("\n# checked by ") + 1;
    const std::size_t magic = sealed.find("okonh-user-tables");
    // Keeps what stands before the seal, swaps the seal line and keeps the rest. The new seal is
    // made over the text from the "okonh-user-tables" line onwards, so the seal line is no part of
    // it.
    return sealed.substr(0, seal) + FirstSealLine(by, std::string_view(sealed).substr(magic)) +
           sealed.substr(magic);
}

// A store sealed after the check is taken as checked only while it is, byte for byte, what this
// program wrote over these compiled-in tables.
TEST(user_tables_seal, holds_only_for_the_very_file_and_checker) {
    const std::string by = CheckedBy();
    const std::string sealed = FormatUserTables(Sample(), by);
    const std::size_t seal = sealed.find("\n# checked by ") + 1;
    // When there is no seal, find gives npos, and adding 1 wraps it to 0.
    ASSERT_NE(seal, 0u) << sealed;
    const std::size_t magic = sealed.find("okonh-user-tables");
    const std::size_t record = sealed.find("name\t");
    std::string flipped = sealed;
    // "name\t" takes five bytes, so offset 7 is the third digit of the code: 19991 becomes 19191.
    // The choice between '1' and '2' makes sure that the byte really changes.
    flipped[record + 7] = flipped[record + 7] == '1' ? '2' : '1';
    std::string moved = sealed;
    const std::string sealLine = sealed.substr(seal, magic - seal);
    // Erased first and searched again afterwards, because taking the line out shifts the offsets
    // found in `sealed`. The seal goes back in just below the first line of the format.
    moved.erase(seal, sealLine.size());
    moved.insert(moved.find('\n', moved.find("okonh-user-tables")) + 1, sealLine);
    const std::string first = WithFirstSeal(sealed, by);
    std::string firstFlipped = first;
    // The first seal has another length, so the record is looked up anew; it gets the same changed
    // digit as in `flipped`.
    firstFlipped[first.find("name\t") + 7] = flipped[record + 7];
    // The hash of one seal under the name of the other.
    std::string firstNamedSecond = first;
    // Skips the 13 characters of "# checked by " and then the checker's name up to the next space,
    // which puts "xxh3:" right before the hash.
    firstNamedSecond.insert(first.find(' ', first.find("# checked by ") + 13) + 1, "xxh3:");
    std::string secondNamedFirst = sealed;
    secondNamedFirst.erase(sealed.find("xxh3:"), 5);
    // A seal holds only when both the content and the checker match. An empty checker matches
    // nothing, even over a file that is sealed and unchanged.
    const struct {
        const char* name;
        std::string content;
        std::string checker;
        bool holds;
    } rows[] = {
        {"as_written", sealed, by, true},
        {"a_byte_of_a_record_changed", flipped, by, false},
        {"a_line_added_at_the_end", sealed + "# note\n", by, false},
        {"sealed_by_another_program", sealed, "okonh-0.9/0000000000000000", false},
        {"the_seal_moved_below_the_first_line", moved, by, false},
        {"no_seal", FormatUserTables(Sample()), by, false},
        {"no_checker", sealed, "", false},
        {"the_first_seal_as_written", first, by, true},
        {"the_first_seal_a_byte_changed", firstFlipped, by, false},
        {"the_first_seal_by_another_program", first, "okonh-0.9/0000000000000000", false},
        {"the_first_hash_named_as_the_second", firstNamedSecond, by, false},
        {"the_second_hash_named_as_the_first", secondNamedFirst, by, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsSealedBy(row.content, row.checker), row.holds) << row.name;
    // The parser reads the seal as the comment it is.
    UserTables parsed;
    std::string error;
    EXPECT_TRUE(ParseUserTables(sealed, parsed, error)) << error;
    // Both are formatted without a checker, so they are equal only if parsing dropped the seal and
    // kept everything else.
    EXPECT_EQ(FormatUserTables(parsed), FormatUserTables(Sample()));
}

// Takes at most a few KiB a call, as a pipe or a filling disk may.
class ShortWrites : public StoreFileSystem {
public:
    long Write(int fd, const char* d, std::size_t n) override {
        // The writer must carry on from the count returned here. An odd size makes the later
        // writes begin at uneven places in its buffer, not at block boundaries.
        return StoreFileSystem::Write(fd, d, std::min<std::size_t>(n, 3001));
    }
};

TEST(user_tables_store, a_store_of_megabytes_is_written_whole_and_sealed) {
    UserTables many = Sample();
    // The codes run from 30000 to 59999 and so follow the sample's 19991 in ascending order. The
    // test compares bytes and does not load the store, so it does not matter that the classifier
    // check would refuse codes beginning with 4.
    for (int i = 0; i < 30000; ++i)
        many.enterprises.push_back({std::to_string(30000 + i),
                                    "тестовый перечень номер " + std::to_string(i) + " склад", 0});
    UserTables long_text = Sample();
    // 716803 bytes in a single text, so one record alone is longer than a writer's block and
    // leaves an uneven remainder at its end.
    long_text.enterprises[0].text.assign(700 * 1024 + 3, 'x');
    const struct {
        const char* name;
        UserTables tables;
    } rows[] = {{"many_small_records", many}, {"a_text_longer_than_a_block", long_text}};
    for (const auto& row : rows) {
        TempFolder home;
        ShortWrites fs;
        ASSERT_EQ(WriteUserTables(home.Path(), row.tables, fs, CheckedBy()), "") << row.name;
        const std::string stored = ReadText(UserTablesPath(home.Path()));
        EXPECT_EQ(stored, FormatUserTables(row.tables, CheckedBy())) << row.name;
        // FormattedSize is the size without a seal, so it is compared with the unsealed format and
        // not with the stored file.
        EXPECT_EQ(FormattedSize(row.tables), FormatUserTables(row.tables).size()) << row.name;
        EXPECT_TRUE(IsSealedBy(stored, CheckedBy())) << row.name;
    }
}

TEST(classifier_data, a_sealed_store_loads_as_the_same_store_checked) {
    TempFolder plain, sealed;
    StoreFileSystem fs;
    ASSERT_EQ(WriteUserTables(plain.Path(), Sample(), fs), "");
    ASSERT_EQ(WriteUserTables(sealed.Path(), Sample(), fs, CheckedBy()), "");
    const ClassifierData a = LoadClassifierData(plain.Path());
    const ClassifierData b = LoadClassifierData(sealed.Path());
    ASSERT_EQ(b.status.state, UserDataState::InUse) << b.status.detail;
    ASSERT_EQ(a.names.Count(), b.names.Count());
    // Compared place by place, so the order of the records must agree as well as their content.
    for (std::size_t i = 0; i < a.names.Count(); ++i)
        EXPECT_EQ(a.names.At(i), b.names.At(i));
    ASSERT_EQ(a.enterprises.Count(), b.enterprises.Count());
    for (std::size_t i = 0; i < a.enterprises.Count(); ++i)
        EXPECT_EQ(a.enterprises.At(i), b.enterprises.At(i));
    EXPECT_EQ(a.introduction, b.introduction);
    // The comparison starts at the end of the first line, because the two stores lie in different
    // folders and cannot share that line.
    EXPECT_EQ(DataReport(a).substr(DataReport(a).find('\n')),
              DataReport(b).substr(DataReport(b).find('\n')));
}

// A sealed store is laid over the tables as it is read, and its records are made again from
// the tables only when asked for: they must be those of the store, byte for byte.
TEST(classifier_data, a_sealed_store_gives_back_the_records_it_holds) {
    // Gives a changed copy of the sample, so that a row states just what is different about it.
    const auto with = [](const std::function<void(UserTables&)>& change) {
        UserTables t = Sample();
        change(t);
        return t;
    };
    const struct {
        const char* name;
        UserTables tables;
    } rows[] = {
        {"sample", Sample()},
        {"no_introduction", with([](UserTables& t) { t.introduction.clear(); })},
        {"quotes_dashes_and_yo",
         with([](UserTables& t) { t.names[0].text = "«тестовая» группа — № 1, Ёлки и ёж"; })},
        {"a_list_replacing_a_compiled_in_one", with([](UserTables& t) {
             t.enterprises.push_back({"21241", "тестовые яйца", 0});
         })},
        // Only a forged seal gets this far: the check refuses a character without its
        // Windows-1251 form.
        {"a_character_without_windows_1251_form",
         with([](UserTables& t) { t.names[1].text = "тестовое имя ä"; })},
        {"only_an_introduction", with([](UserTables& t) {
             t.names.clear();
             t.enterprises.clear();
         })},
    };
    for (const auto& row : rows) {
        TempFolder sealed, plain;
        StoreFileSystem fs;
        // Writing seals whatever it is given without checking it, so even the row the check would
        // refuse gets a valid seal and loads as in use.
        ASSERT_EQ(WriteUserTables(sealed.Path(), row.tables, fs, CheckedBy()), "") << row.name;
        ASSERT_EQ(WriteUserTables(plain.Path(), row.tables, fs), "") << row.name;
        const ClassifierData a = LoadClassifierData(sealed.Path());
        ASSERT_EQ(a.status.state, UserDataState::InUse) << row.name << ": " << a.status.detail;
        // Where each record comes from, before the records are made: as a checked load of the
        // same records says.
        const ClassifierData b = LoadClassifierData(plain.Path());
        // The unsealed store goes through the check, which may refuse the row; there is then
        // nothing to compare with.
        if (b.status.state == UserDataState::InUse) {
            const RecordKinds names[] = {NameKindsInUse(a), NameKindsInUse(b)};
            const RecordKinds lists[] = {EnterpriseKindsInUse(a), EnterpriseKindsInUse(b)};
            // 10000 and 20000 are compiled in, 19991 comes from the sample alone and 21241 is
            // both, so new, replaced and untouched records are all looked up.
            for (const char* code : {"10000", "19991", "21241", "20000"}) {
                EXPECT_EQ(names[0].Find(code), names[1].Find(code)) << row.name << " " << code;
                EXPECT_EQ(lists[0].Find(code), lists[1].Find(code)) << row.name << " " << code;
            }
        }
        UserTables parsed;
        std::string error;
        ASSERT_TRUE(ParseUserTables(ReadText(UserTablesPath(sealed.Path())), parsed, error));
        // User() is asked for last, since it makes the records anew and the comparison above has
        // to see the tables before that. Both sides are formatted without a seal.
        EXPECT_EQ(FormatUserTables(a.User()), FormatUserTables(parsed)) << row.name;
    }
}

// What a seal holds for is taken as checked: a store that the check would refuse shows whether
// it was checked again. Stores sealed the first way still load unchecked.
TEST(classifier_data, a_store_under_either_seal_is_not_checked_again) {
    UserTables refused = Sample();
    refused.names[1].text = "тестовое имя 12345"; // five digits in a row: the check refuses it
    const std::string by = CheckedBy();
    const std::string sealed = FormatUserTables(refused, by);
    // The same refused record is stored three times. In use under a seal means that the check was
    // left out; the unsealed row proves that the check would really have refused it.
    const struct {
        const char* name;
        std::string content;
        UserDataState state;
    } rows[] = {
        {"sealed", sealed, UserDataState::InUse},
        {"sealed_the_first_way", WithFirstSeal(sealed, by), UserDataState::InUse},
        {"not_sealed", FormatUserTables(refused), UserDataState::FailsCheck},
    };
    for (const auto& row : rows) {
        TempFolder home;
        WriteText(UserTablesPath(home.Path()), row.content);
        const ClassifierData data = LoadClassifierData(home.Path());
        EXPECT_EQ(data.status.state, row.state) << row.name << ": " << data.status.detail;
        // The name shows which tables are answering: the imported ones, or the compiled-in ones
        // after a refusal.
        EXPECT_EQ(U8(FindByCodes("21241", data.names)),
                  row.state == UserDataState::InUse ? "тестовое имя 12345" : "птицеводство яичное")
            << row.name;
    }
}

TEST(classifier_data, a_sealed_store_changed_afterwards_is_checked_again) {
    TempFolder home;
    StoreFileSystem fs;
    ASSERT_EQ(WriteUserTables(home.Path(), Sample(), fs, CheckedBy()), "");
    // An edit that the check refuses: a name holding five digits in a row.
    std::string content = ReadText(UserTablesPath(home.Path()));
    const std::size_t name = content.find("тестовое имя птицеводства");
    ASSERT_NE(name, std::string::npos) << content;
    // size() counts bytes: the 8 Cyrillic letters are 16 bytes of UTF-8, so the whole word is
    // replaced and no half character stays behind. The seal line is left as it was and no longer
    // fits the content.
    content.replace(name, std::string("тестовое").size(), "12345");
    test::WriteText(UserTablesPath(home.Path()), content);
    const ClassifierData data = LoadClassifierData(home.Path());
    EXPECT_EQ(data.status.state, UserDataState::FailsCheck) << data.status.detail;
    EXPECT_EQ(data.names.Count(), CompiledNames().size());
}

// Uses one path with folders in it, because the outcome treats it in two ways: lines left out keep
// the full path, while the citation has just the file name.
ImportedRecord In(const char* code, const char* name, const char* list, int line) {
    return {code, name, list, "/some/where/мой файл.csv", line};
}

// Part files that overlap, or one copy in two encodings, give records again word for word:
// nothing of them is lost. A record given again with other texts still leaves the earlier out.
TEST(merge_import, a_record_given_again_word_for_word_is_taken_once_and_nothing_left_out) {
    const auto file = [](const char* code, const char* name, const char* list, const char* in,
                         int line) {
        return ImportedRecord{code, name, list, in, line};
    };
    // Seven records for three codes. 19994 comes three times and 19995 twice with the same texts,
    // which makes 3 repeats; 19996 comes back with another list, so its earlier record is left
    // out. 3 taken, 3 repeated and 1 left out make up the 7.
    const std::vector<ImportedRecord> records = {
        file("19994", "тестовая запись", "тестовый список", "/a/первая часть.csv", 2),
        file("19995", "тестовая запись два", "", "/a/первая часть.csv", 3),
        file("19996", "тестовая запись три", "", "/a/первая часть.csv", 4),
        file("19994", "тестовая запись", "тестовый список", "/a/вторая часть.csv", 2),
        file("19995", "тестовая запись два", "", "/a/вторая часть.csv", 3),
        file("19996", "тестовая запись три", "другой тестовый список", "/a/вторая часть.csv", 4),
        file("19994", "тестовая запись", "тестовый список", "/a/третья часть.csv", 9),
    };
    const ImportOutcome o =
        MergeImport(CompiledClassifierData(), records, std::nullopt, "2026-12-26");
    EXPECT_TRUE(o.errors.empty());
    EXPECT_EQ(o.taken, 3u);
    EXPECT_EQ(o.repeated, 3u);
    ASSERT_EQ(o.leftOut.size(), 1u);
    EXPECT_EQ(o.leftOut[0].line, 4);
    EXPECT_EQ(o.leftOut[0].message.substr(0, o.leftOut[0].message.find(';')),
              "19996: given again at вторая часть.csv:4");
}

TEST(merge_import, reports_every_replacement_and_every_line_left_out) {
    const ClassifierData current = CompiledClassifierData();
    const std::vector<ImportedRecord> records = {
        In("21241", "тестовое новое имя", "тестовый новый список", 3),
        In("19992", "тестовая новая группа", "", 4),
        In("49990", "тестовая запретная ветвь", "", 5),
        In("19993", "тестовое имя 12345 с кодом", "", 6),
        In("19994", "тестовая первая запись", "", 7),
        In("19994", "тестовая вторая запись", "", 8),
        In("10000", "промышленность", "", 9),
        In("20000", "", "", 10),
        In("30000", "", "тестовый список ветви", 11),
        In("19995", "", "тестовый список без имени", 12),
        In("21240", "", "тестовый список группы", 13),
    };
    const ImportOutcome o = MergeImport(current, records, std::nullopt, "2026-12-22");
    EXPECT_TRUE(o.errors.empty());
    // The record of 10000 equals the compiled-in one and is counted both as taken and as
    // unchanged, so 5 taken and 6 left out make up the 11 lines.
    EXPECT_EQ(o.taken, 5u);
    EXPECT_EQ(o.unchanged, 1u);
    std::vector<std::string> left;
    for (const auto& n : o.leftOut)
        left.push_back(std::to_string(n.line) + " " + n.message.substr(0, n.message.find(';')));
    std::sort(left.begin(), left.end());
    ASSERT_EQ(left.size(), 6u);
    EXPECT_EQ(left[0], "10 20000: neither a name nor a list");
    EXPECT_EQ(left[1].substr(0, 9), "11 30000:") << "a top-level branch lists no enterprises";
    EXPECT_EQ(left[2].substr(0, 9), "12 19995:") << "a list with no name in use";
    EXPECT_EQ(left[3].substr(0, 8), "5 49990:");
    EXPECT_EQ(left[4].substr(0, 8), "6 19993:");
    EXPECT_EQ(left[5], "7 19994: given again at мой файл.csv:8");
    for (const auto& n : o.leftOut)
        EXPECT_EQ(n.file, "/some/where/мой файл.csv");
    // Name changes come first and then lists, each by code. 21241 gives one of each, and 10000
    // gives none because nothing about it changed.
    ASSERT_EQ(o.changes.size(), 5u);
    EXPECT_EQ(o.changes[0].code, "19992");
    // An empty `before` marks a code that had no such record until now.
    EXPECT_EQ(o.changes[0].before, "");
    EXPECT_EQ(o.changes[1].code, "19994");
    EXPECT_EQ(o.changes[1].after, "тестовая вторая запись");
    EXPECT_EQ(o.changes[2].code, "21241");
    EXPECT_EQ(o.changes[2].before, "птицеводство яичное");
    EXPECT_EQ(o.changes[2].after, "тестовое новое имя");
    // A list the file gives without a name: the name in use stays.
    EXPECT_TRUE(o.changes[3].enterprises);
    EXPECT_EQ(o.changes[3].code, "21240");
    EXPECT_EQ(o.changes[3].before, "");
    EXPECT_TRUE(o.changes[4].enterprises);
    EXPECT_EQ(o.changes[4].before, "производство яиц");
    ASSERT_EQ(o.tables.citations.size(), 1u);
    EXPECT_EQ(o.tables.citations[0].file, "мой файл.csv");
    EXPECT_EQ(o.tables.citations[0].date, "2026-12-22");

    ClassifierData after;
    std::string error;
    // Building runs the merged tables through the same check as a load, so a merge must not
    // produce a store that would be refused later.
    ASSERT_TRUE(BuildClassifierData(o.tables, after, error)) << error;
    EXPECT_EQ(U8(FindByCodes("21241", after.names)), "тестовое новое имя");
    EXPECT_EQ(U8(FindByCodes("21240", after.names)), "птицеводство");
    EXPECT_EQ(U8(FindByCodes("21240", after.enterprises)), "тестовый список группы");
}

TEST(merge_import, a_later_import_keeps_the_earlier_one_where_it_does_not_reach) {
    ClassifierData current;
    std::string error;
    ASSERT_TRUE(BuildClassifierData(Sample(), current, error)) << error;
    const ImportOutcome o = MergeImport(
        current, {In("19991", "тестовая замена", "", 2)},
        ImportedIntroduction{"intro.txt", {"строка один", "\tабзац\tс табуляцией внутри"}},
        "2026-12-23");
    ASSERT_TRUE(o.errors.empty());
    ASSERT_EQ(o.changes.size(), 1u);
    EXPECT_EQ(o.changes[0].before, "тестовая группа один");
    EXPECT_FALSE(o.introductionTaken);
    ASSERT_EQ(o.leftOut.size(), 1u);
    EXPECT_EQ(o.leftOut[0].file, "intro.txt");
    EXPECT_EQ(o.leftOut[0].line, 2);
    // The earlier import's 21241, its list of 19991 and its introduction stay, with their source.
    ASSERT_EQ(o.tables.names.size(), 2u);
    // Citations are renumbered by the merge, so sources are checked by following the index and not
    // by its value.
    EXPECT_EQ(o.tables.citations[o.tables.names[1].citation].file, "second.dbf");
    EXPECT_EQ(o.tables.citations[o.tables.names[0].citation].date, "2026-12-23");
    EXPECT_EQ(o.tables.enterprises.size(), 1u);
    EXPECT_EQ(o.tables.introduction.size(), 3u);
    // The first file no longer gives any record, so it is no longer cited.
    for (const auto& c : o.tables.citations)
        EXPECT_NE(c.file, "первый.csv");
}

// The two stores of the data folder, the tables and the transition key, written through one
// mechanism: each must make the same calls in the same order, and survive a failure or a kill
// at any of them. Made-up key pairs, for this test only.
KeyTable SampleKey(const std::string& okved) {
    // The same OKVED code stands in the pair and in the list of names. Keys made with "01.24" and
    // "01.25" therefore give different files, which is how the tests tell the old store from the
    // new.
    return KeyTable({{"ключ.csv", "2026-05-06"}}, {{"19991", okved, OkvedEdition::Ok029_2001, 0}},
                    {{OkvedEdition::Ok029_2001, okved, Cp("тестовое имя ОКВЭД"), 0}});
}

// What a shared test needs to know about one kind of store, so that a single test body runs over
// both and any difference in how they are written shows.
struct StoreCase {
    const char* name;
    const char* file;
    std::function<std::string(const std::string&, bool, StoreFileSystem&)> write; // new or old
    // Gives the bytes of the file on disk, not a new formatting, so comparing two results tells
    // whether the file was replaced.
    std::function<std::string(const std::string&)> format;
    std::function<bool(const std::string&)> loadsWhole;
};

// When `fresh` is true the new content is written, otherwise the old. Both differ in a single
// value, which is enough to tell the files apart.
const StoreCase kStores[] = {
    {"tables", "tables.tsv",
     [](const std::string& folder, bool fresh, StoreFileSystem& fs) {
         return WriteUserTables(folder, Sample(fresh ? "новое имя" : "старое имя"), fs);
     },
     [](const std::string& folder) { return ReadText(UserTablesPath(folder)); },
     [](const std::string& folder) {
         return LoadClassifierData(folder).status.state == UserDataState::InUse;
     }},
    {"okved_key", "okved-key.tsv",
     [](const std::string& folder, bool fresh, StoreFileSystem& fs) {
         return WriteKey(folder, SampleKey(fresh ? "01.25" : "01.24"), fs);
     },
     [](const std::string& folder) { return ReadText(KeyStorePath(folder)); },
     [](const std::string& folder) { return LoadKey(folder).state == KeyState::InUse; }},
};

TEST(data_folder_stores, both_stores_are_written_by_the_same_calls_in_the_same_order) {
    std::vector<std::vector<std::string>> sequences;
    for (const auto& store : kStores) {
        TempFolder home;
        RecordingFileSystem fs;
        // The folder is absent in a new home, so its making comes first in the list. In the import
        // test the lock has already made it, and that step is missing there.
        ASSERT_EQ(store.write(home / "okonh", true, fs), "") << store.name;
        sequences.push_back(fs.calls);
    }
    // The order is what survives a crash: the data is synced before the rename, so the store's
    // name cannot point to unwritten content, and syncing the folder afterwards makes the rename
    // itself last.
    const std::vector<std::string> expected = {"make folder", "create", "write",      "sync",
                                               "close",       "rename", "sync folder"};
    for (std::size_t i = 0; i < sequences.size(); ++i)
        EXPECT_EQ(sequences[i], expected) << kStores[i].name;
}

TEST(data_folder_stores, a_failure_or_a_kill_at_any_step_leaves_one_whole_store) {
    for (const auto& store : kStores) {
        for (const bool kill : {false, true}) {
            TempFolder home;
            const std::string folder = home / "okonh";
            RecordingFileSystem count, real;
            // The old store goes in first so that the counted run replaces an existing one, as the
            // failing runs do; a first store would also count the making of the folder.
            ASSERT_EQ(store.write(folder, false, real), "");
            ASSERT_EQ(store.write(folder, true, count), "");
            ASSERT_EQ(store.write(folder, false, real), "");
            const std::string old = store.format(folder);
            for (int step = 1; step <= static_cast<int>(count.calls.size()); ++step) {
                FailingFileSystem failing(step, kill);
                std::string error;
                try {
                    error = store.write(folder, true, failing);
                } catch (const FailingFileSystem::Killed&) {
                    // A killed run returns no message, so one is put in here; the check that
                    // `error` is not empty then serves both kinds of failure.
                    error = "killed";
                }
                EXPECT_TRUE(store.loadsWhole(folder)) << store.name << " step " << step;
                const std::string now = store.format(folder);
                // Only a failed sync of the folder comes after the rename.
                if (now != old) {
                    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{store.file})
                        << store.name << " " << step;
                } else if (!kill) {
                    // Asked only of a run that failed: it must clean up after itself. A killed run
                    // cannot, and its temporary file may remain.
                    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{store.file})
                        << store.name << " step " << step;
                }
                EXPECT_FALSE(error.empty()) << store.name << " step " << step;
                ASSERT_EQ(store.write(folder, false, real), "");
            }
        }
    }
}

TEST(data_folder_stores, each_store_removes_only_its_own_stale_temporary_files) {
    TempFolder home;
    const std::string folder = home / "okonh";
    ASSERT_EQ(WriteUserTables(folder, Sample()), "");
    // Twelve letters between the store's name and ".tmp", so both names fit the pattern of a
    // leftover and differ just in the store they belong to.
    const std::string tablesLeft = folder + "/tables.tsv.AAAAAAAAAAAA.tmp";
    const std::string keyLeft = folder + "/okved-key.tsv.BBBBBBBBBBBB.tmp";
    WriteText(tablesLeft, "cut");
    WriteText(keyLeft, "cut");
    // Two minutes is past the limit of one minute. Without this both files would count as young
    // and stay whatever the code did.
    Age(tablesLeft, 120);
    Age(keyLeft, 120);
    // Writing the key must clear the key's leftover and pass over the tables' one, though both lie
    // in the same folder and are equally old.
    ASSERT_EQ(WriteKey(folder, SampleKey("01.24")), "");
    EXPECT_TRUE(std::filesystem::exists(tablesLeft));
    EXPECT_FALSE(std::filesystem::exists(keyLeft));
    ASSERT_EQ(WriteUserTables(folder, Sample()), "");
    EXPECT_FALSE(std::filesystem::exists(tablesLeft));
    EXPECT_EQ(ForgetKey(folder), "");
    // Forgetting the key must leave the tables alone, and no leftover of either store may remain
    // by now.
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"tables.tsv"});
}

} // namespace
} // namespace okonh
