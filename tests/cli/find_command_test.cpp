// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "CommandLine.h"
#include "FindCommand.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <streambuf>

namespace okonh::cli {
namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

Result Call(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = Run(args, out, err);
    return {status, out.str(), err.str()};
}

// These rows rest on branches the shipped tables hold (see resources/data).
struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* out;
};

class find_command : public testing::TestWithParam<Case> {};

TEST_P(find_command, prints_one_branch_a_line_best_first) {
    const auto r = Call(GetParam().args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, GetParam().out);
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    cases, find_command,
    testing::Values(
        Case{"name_and_matching_enterprises",
             {"--find", "лесосплаву"},
             "51222\tлесосплав\tпредприятия по лесосплаву и лесоперевалочные базы\n"},
        Case{"fewer_other_words_in_the_name_first",
             {"--find", "ПТИЦЕВОДСТВО"},
             "21240\tптицеводство\t\n21241\tптицеводство яичное\t\n"},
        Case{"words_of_the_list_only",
             {"--find", "яиц", "производство"},
             "21241\tптицеводство яичное\tпроизводство яиц\n"},
        Case{"limit", {"--find", "--limit", "1", "птицеводство"}, "21240\tптицеводство\t\n"},
        Case{"limit_with_equals_sign",
             {"--find", "птицеводство", "--limit=1"},
             "21240\tптицеводство\t\n"},
        Case{"limit_above_the_count",
             {"--limit", "99", "--find", "яиц"},
             "21241\tптицеводство яичное\tпроизводство яиц\n"},
        Case{"digits_keep_codes_beginning_with_them",
             {"--find", "2124", "птицеводство"},
             "21240\tптицеводство\t\n21241\tптицеводство яичное\t\n"},
        Case{"json_one_object_a_line",
             {"--json", "--find", "яиц"},
             "{\"code\": \"21241\", \"name\": \"птицеводство яичное\", \"enterprises\": "
             "\"производство яиц\"}\n"},
        Case{"words_after_the_end_of_options",
             {"--find", "--", "яиц"},
             "21241\tптицеводство яичное\tпроизводство яиц\n"}),
    [](const auto& info) { return info.param.name; });

TEST(find_command, nothing_found_prints_nothing_and_exits_3) {
    const std::vector<std::vector<std::string>> runs = {{"--find", "космонавтика"},
                                                        {"--find", "21241"},
                                                        {"--find", "!!!"},
                                                        {"--find", "漢字"},
                                                        {"--find", "птицеводство", "3"},
                                                        {"--find", "--json", "abc"},
                                                        {"--find", "--", "--limit", "яиц"}};
    for (const auto& args : runs) {
        const auto r = Call(args);
        EXPECT_EQ(r.status, kNothingFound) << args[1];
        EXPECT_EQ(r.out, "") << args[1];
        EXPECT_EQ(r.err, "") << args[1];
    }
}

TEST(find_command, long_query_is_read_whole) {
    // The code look-up cuts at 255 characters; a word past them still counts here.
    std::vector<std::string> args = {"--find"};
    for (int i = 0; i < 40; ++i)
        args.push_back("птицеводство");
    args.push_back("яичное");
    const auto r = Call(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "21241\tптицеводство яичное\t\n");
}

TEST(find_command, usage_errors_exit_2_with_one_line) {
    const std::vector<std::vector<std::string>> bad = {
        {"--find"},
        {"--find", "--json"},
        {"--find", "--limit"},
        {"--find", "--limit", "0", "яиц"},
        {"--find", "--limit", "-1", "яиц"},
        {"--find", "--limit", "two", "яиц"},
        {"--find", "--limit=", "яиц"},
        {"--find", "--limit", "99999999999999999999999", "яиц"},
        {"--find", "--names", "яиц"},
        {"--tree", "codes", "--find", "яиц"}};
    for (const auto& args : bad) {
        const auto r = Call(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(find_command, help_names_the_option_and_its_exit_status) {
    for (const auto& args : std::vector<std::vector<std::string>>{{"--help"}, {"--find", "-h"}}) {
        const auto r = Call(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("--find WORDS"), std::string::npos);
        EXPECT_NE(r.out.find("3 when --find found nothing"), std::string::npos);
    }
}

// Accepts nothing, as a full disk would.
class RefusingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    int sync() override { return -1; }
};

TEST(find_command, output_that_cannot_be_written_exits_1) {
    RefusingBuffer refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    EXPECT_EQ(okonh::cli::Run({"--find", "птицеводство"}, out, err), 1);
    EXPECT_EQ(err.str(), "okonh: the output could not be written\n");
}

} // namespace
} // namespace okonh::cli
