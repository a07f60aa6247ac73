// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// The language of the installed program's messages, chosen from the environment it is started
// with: Russian under a Russian locale, English otherwise; no locale need be installed.
#include "ChildProcess.h"

#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs okonh with `args` and only the environment given (and a data folder with nothing
// imported): none of the test's own locale variables leak in.
Outcome Start(std::vector<std::string> args, std::vector<std::string> environment) {
    environment.push_back("XDG_DATA_HOME=" OKONH_NO_USER_DATA);
    environment.push_back("HOME=" OKONH_NO_USER_DATA);
    int out[2], err[2];
    EXPECT_EQ(::pipe(out), 0);
    EXPECT_EQ(::pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", 0, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    for (const int fd : {out[0], out[1], err[0], err[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    args.insert(args.begin(), OKONH_EXE);
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(::posix_spawn(&pid, OKONH_EXE, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    Outcome run;
    // The output is small: the error pipe cannot fill while the output is read.
    run.out = test::ReadAll(out[0]);
    run.err = test::ReadAll(err[0]);
    ::close(out[0]);
    ::close(err[0]);
    const int status = test::Wait(pid);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

const std::vector<std::string> kRussian = {"LANG=ru_RU.UTF-8"};
const std::vector<std::string> kC = {"LANG=C"};

TEST(command_line_language, messages_follow_the_locale) {
    const std::string table = OKONH_CLI_FIXTURES "/synthetic-table.txt";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> environment;
        int status;
        const char* stream; // "out" or "err"
        std::string expected;
    } cases[] = {
        {"usage_error_russian",
         {"--tree"},
         kRussian,
         2,
         "err",
         "okonh: для --tree нужен вид: codes или names (см. okonh --help)\n"},
        {"usage_error_english",
         {"--tree"},
         kC,
         2,
         "err",
         "okonh: --tree needs a view: codes or names (see okonh --help)\n"},
        {"unknown_option_russian",
         {"--frobnicate"},
         kRussian,
         2,
         "err",
         "okonh: неизвестный параметр --frobnicate (см. okonh --help)\n"},
        {"no_locale_is_english",
         {"--frobnicate"},
         {},
         2,
         "err",
         "okonh: unknown option --frobnicate (see okonh --help)\n"},
        {"lc_all_over_lang",
         {"--frobnicate"},
         {"LC_ALL=C.UTF-8", "LANG=ru_RU.UTF-8"},
         2,
         "err",
         "okonh: unknown option --frobnicate (see okonh --help)\n"},
        {"language_over_an_english_locale",
         {"--frobnicate"},
         {"LANG=en_US.UTF-8", "LANGUAGE=ru"},
         2,
         "err",
         "okonh: неизвестный параметр --frobnicate (см. okonh --help)\n"},
        {"lc_messages_russian",
         {"--frobnicate"},
         {"LC_MESSAGES=ru_RU.UTF-8"},
         2,
         "err",
         "okonh: неизвестный параметр --frobnicate (см. okonh --help)\n"},
        // The import's module chooses as the program does.
        {"unreadable_file_russian",
         {"--import", "--dry-run", "/nonexistent/копия.csv"},
         kRussian,
         1,
         "err",
         "okonh: /nonexistent/копия.csv: не открывается: Нет такого файла или каталога\n"
         "okonh: ничего не загружено\n"},
        {"unreadable_file_english",
         {"--import", "--dry-run", "/nonexistent/копия.csv"},
         kC,
         1,
         "err",
         "okonh: /nonexistent/копия.csv: cannot be opened: No such file or directory\n"
         "okonh: nothing imported\n"},
        // A file of queries is named with the system's reason, as the import names it.
        {"unreadable_query_file_russian",
         {"--input=/nonexistent/запросы.txt"},
         kRussian,
         1,
         "err",
         "okonh: /nonexistent/запросы.txt: не открывается: Нет такого файла или каталога\n"},
        {"unreadable_query_file_english",
         {"--input=/nonexistent/запросы.txt"},
         kC,
         1,
         "err",
         "okonh: /nonexistent/запросы.txt: cannot be opened: No such file or directory\n"},
        {"partial_import_russian",
         {"--import", "--dry-run", table},
         kRussian,
         4,
         "out",
         "Взято 2 из 4 записей; пропущено строк: 2\n"},
        {"partial_import_english",
         {"--import", "--dry-run", table},
         kC,
         4,
         "out",
         "taken 2 of 4 records; 2 lines left out\n"},
        {"note_of_the_partial_import_russian",
         {"--import", "--dry-run", table},
         kRussian,
         4,
         "err",
         "okonh: пропущено строк: 2 (они перечислены выше); остальное было бы сохранено (статус "
         "4)\n"},
        {"help_russian", {"--help"}, kRussian, 0, "out", "Использование: okonh "},
        {"help_english", {"--help"}, kC, 0, "out", "Usage: okonh "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Start(c.args, c.environment);
        EXPECT_EQ(run.status, c.status) << run.err;
        const std::string& text = std::string(c.stream) == "out" ? run.out : run.err;
        // Reports and help: the line the case names begins the stream.
        EXPECT_EQ(text.substr(0, c.expected.size()), c.expected) << text;
    }
}

// Every line of the Russian help fits 79 columns, as the English one does, and it ends with
// where to report bugs.
TEST(command_line_language, russian_help_fits_79_columns) {
    const Outcome run = Start({"--help"}, kRussian);
    ASSERT_EQ(run.status, 0);
    std::size_t lines = 0, columns = 0;
    for (const char c : run.out) {
        if (c == '\n') {
            ++lines;
            columns = 0;
            continue;
        }
        columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        EXPECT_LE(columns, 79u) << "line " << lines + 1;
    }
    EXPECT_NE(run.out.find("\nОб ошибках сообщайте по адресу: "), std::string::npos);
    EXPECT_NE(run.out.find("Загрузка классификатора из своей копии"), std::string::npos);
    EXPECT_NE(run.out.find("Переходный ключ ОКОНХ → ОКВЭД"), std::string::npos);
}

} // namespace
