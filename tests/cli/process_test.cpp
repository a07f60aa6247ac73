// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// The installed program talking through real pipes: what an in-process call cannot show.
#include "ChildProcess.h"
#include "TempFolder.h"
#include "okonh/KeyStore.h"
#include "okonh/UserTables.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Child {
    pid_t pid = -1;
    int in = -1;  // its standard input, ours to write
    int out = -1; // its standard output, ours to read
    int err = -1;
};

// Where the started program's standard output goes: a pipe we read, one whose reading end is
// already closed, or /dev/full (a full disk).
enum class Output { Pipe, Closed, Full };

// Starts okonh with `args`.
Child Start(std::vector<std::string> args, Output output = Output::Pipe) {
    int in[2], out[2], err[2];
    EXPECT_EQ(::pipe(in), 0);
    EXPECT_EQ(::pipe(out), 0);
    EXPECT_EQ(::pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // Closed before the child starts: closed after, it could write its few bytes first.
    if (output == Output::Closed) {
        ::close(out[0]);
        out[0] = -1;
    }
    if (output == Output::Full)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
        if (fd >= 0)
            posix_spawn_file_actions_addclose(&actions, fd);
    args.insert(args.begin(), OKONH_EXE);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Child child;
    EXPECT_EQ(::posix_spawn(&child.pid, OKONH_EXE, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    child.in = in[1];
    child.out = out[0];
    child.err = err[0];
    return child;
}

// Reads from `fd` until `lines` line feeds have come, or 20 s pass.
std::string ReadLines(int fd, std::size_t lines) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) < lines &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

using test::ReadAll;
using test::Wait;

void Write(int fd, const std::string& text) {
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

// A script that writes a query and waits for its answer before the next one must get it,
// however large the blocks the output is written in; and so within a line whose end has not
// come yet.
TEST(command_line_process, answers_each_query_before_the_input_ends) {
    Child c = Start({"--per-code", "-"});
    Write(c.in, "21241\n");
    const std::string first = ReadLines(c.out, 2);
    EXPECT_NE(first.find("\n1\t21241\t21241\tfound\t"), std::string::npos) << first;
    Write(c.in, "1 ");
    const std::string second = ReadLines(c.out, 1);
    EXPECT_EQ(second.rfind("2\t1\t10000\tfound\t", 0), 0u) << second;
    Write(c.in, "2\n");
    ::close(c.in);
    const std::string rest = ReadAll(c.out);
    EXPECT_EQ(rest.rfind("2\t2\t20000\tfound\t", 0), 0u) << rest;
    const int status = Wait(c.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::close(c.out);
    ::close(c.err);
}

TEST(command_line_process, default_form_answers_each_line_before_the_input_ends) {
    Child c = Start({"--names", "-"});
    Write(c.in, "21241\r");
    EXPECT_EQ(ReadLines(c.out, 1), "птицеводство яичное\n");
    ::close(c.in);
    EXPECT_EQ(ReadAll(c.out), "");
    const int status = Wait(c.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::close(c.out);
    ::close(c.err);
}

// The installed program opens the import, the search by words and the collation from its
// private libraries when asked for them: each answers as the linked-in command does.
struct OnDemandCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* says; // on standard output
};

class command_line_on_demand : public testing::TestWithParam<OnDemandCase> {};

TEST_P(command_line_on_demand, answers_as_the_linked_in_command) {
    Child c = Start(GetParam().args);
    ::close(c.in);
    const std::string out = ReadAll(c.out);
    const std::string err = ReadAll(c.err);
    const int status = Wait(c.pid);
    ASSERT_TRUE(WIFEXITED(status)) << err;
    EXPECT_EQ(WEXITSTATUS(status), GetParam().status) << err;
    EXPECT_NE(out.find(GetParam().says), std::string::npos) << out << err;
    ::close(c.out);
    ::close(c.err);
}

INSTANTIATE_TEST_SUITE_P(
    modules, command_line_on_demand,
    testing::Values(OnDemandCase{"find", {"--find", "лесосплав"}, 0, "\t51222\t51222\tfound\t"},
                    OnDemandCase{"find_help", {"--find", "--help"}, 0, "okonh --find"},
                    // Sorting by names is the one look-up that needs the collation.
                    OnDemandCase{"tree_by_names", {"--tree", "names"}, 0, "(ОКОНХ:10000)"},
                    OnDemandCase{"help_with_the_import_part", {"--help"}, 0, "--dry-run"},
                    OnDemandCase{"import_dry_run",
                                 {"--import", "--dry-run", "--ends-whole",
                                  OKONH_CLI_FIXTURES "/synthetic-table.txt"},
                                 4,
                                 "dry run: nothing written"}),
    [](const auto& info) { return std::string(info.param.name); });

// A reader that went away is output that cannot be written: status 1 and a word why, not a
// death by SIGPIPE, however much output was still to come.
TEST(command_line_process, closed_output_exits_1) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"21241"}, {"--export"}, {"--export", "--format=json"}}) {
        Child c = Start(args, Output::Closed);
        ::close(c.in);
        const std::string err = ReadAll(c.err);
        const int status = Wait(c.pid);
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1) << args.front();
        EXPECT_EQ(err, "okonh: the output could not be written\n");
        ::close(c.err);
    }
}

// An import whose report cannot be written has still stored its tables, or in a dry run has
// not: status 1 says only that the output failed, and standard error says what became of the
// tables, so that a script does not take a stored import for a refused one.
TEST(command_line_process, an_import_whose_report_is_lost_says_what_it_stored) {
    okonh::test::TempFolder home;
    const okonh::test::DataHome dataHome(home.Path());
    const std::string store = okonh::UserTablesPath(home / "okonh");
    const std::string all = home / "all.csv";
    const std::string partial = home / "partial.csv";
    const std::string keyStore = okonh::KeyStorePath(home / "okonh");
    const std::string key = home / "key.csv";
    okonh::test::WriteText(key, "21241;01.24\n");
    okonh::test::WriteText(all, "90001;пробная отрасль первая\n");
    okonh::test::WriteText(partial,
                           "90001;пробная отрасль первая\n49991;пробная ветвь на четвёрку\n");
    const std::string lost = "; the report could not be written (status 1)\n";
    const struct {
        const char* name;
        std::vector<std::string> args;
        Output output;
        std::string err;
        bool stored;
        const std::string* file = nullptr; // the store the row asks of; the tables' if none
    } rows[] = {
        {"stored_into_a_closed_pipe",
         {"--import", all},
         Output::Closed,
         "okonh: the imported tables are stored in " + store + lost,
         true},
        {"stored_onto_a_full_disk",
         {"--import", all},
         Output::Full,
         "okonh: the imported tables are stored in " + store + lost,
         true},
        {"partial_onto_a_full_disk",
         {"--import", partial},
         Output::Full,
         "okonh: 1 line(s) left out; the rest is stored in " + store + lost,
         true},
        {"dry_run_onto_a_full_disk",
         {"--import", "--dry-run", all},
         Output::Full,
         "okonh: dry run: nothing was stored" + lost,
         false},
        {"partial_dry_run_into_a_closed_pipe",
         {"--import", "--dry-run", partial},
         Output::Closed,
         "okonh: dry run: 1 line(s) would be left out; nothing was stored" + lost,
         false},
        {"forgotten_onto_a_full_disk",
         {"--forget-import"},
         Output::Full,
         "okonh: the imported classifier is forgotten; the compiled-in tables are in use" + lost,
         false},
        {"key_stored_into_a_closed_pipe",
         {"--import-key", "--edition=2001", key},
         Output::Closed,
         "okonh: the key is stored in " + keyStore + lost,
         true,
         &keyStore},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string& file = row.file != nullptr ? *row.file : store;
        std::filesystem::remove(file);
        if (std::string(row.name).rfind("forgotten", 0) == 0) {
            Child c = Start({"--import", all});
            ::close(c.in);
            ReadAll(c.out);
            ReadAll(c.err);
            Wait(c.pid);
            ::close(c.out);
            ::close(c.err);
            ASSERT_TRUE(std::filesystem::exists(store));
        }
        Child c = Start(row.args, row.output);
        ::close(c.in);
        if (c.out >= 0)
            ::close(c.out);
        const std::string err = ReadAll(c.err);
        const int status = Wait(c.pid);
        ::close(c.err);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(err, row.err);
        EXPECT_EQ(std::filesystem::exists(file), row.stored);
    }
}

} // namespace
