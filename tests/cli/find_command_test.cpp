// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "CliCall.h"
#include "CommandLine.h"
#include "CommandParts.h"
#include "FindCommand.h"
#include "TempFolder.h"
#include "okonh/RussianDictionary.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <streambuf>

namespace okonh::cli {
namespace {

using test::Call;
using test::Result;

// The codes of a per-code TSV answer, in order; the header line must come first.
std::vector<std::string> Codes(const std::string& tsv) {
    std::vector<std::string> codes;
    std::istringstream lines(tsv);
    std::string line;
    // Without the header the result is a marker that equals no expected list, so the comparison
    // fails and shows why.
    if (!std::getline(lines, line) || line.rfind("line\tkey\tcode\t", 0) != 0)
        return {"no header"};
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        // The first two fields are read only to step past them; the code is the third.
        std::string number, key, code;
        std::getline(fields, number, '\t');
        std::getline(fields, key, '\t');
        std::getline(fields, code, '\t');
        codes.push_back(code);
    }
    return codes;
}

// These rows rest on branches the shipped tables hold (see resources/data).
struct Case {
    const char* name;
    std::vector<std::string> args;
    // In the order printed, so a row checks the ranking as well as the choice.
    std::vector<std::string> codes;
};

class find_command : public testing::TestWithParam<Case> {};

TEST_P(find_command, prints_one_branch_a_line_best_first) {
    const auto r = Call(GetParam().args);
    EXPECT_EQ(r.status, 0) << r.err;
    // Comparing the whole list also catches a branch that should not have been found.
    EXPECT_EQ(Codes(r.out), GetParam().codes) << r.out;
    EXPECT_EQ(r.err, "");
}

using V = std::vector<std::string>;

// Words match in other grammatical forms and in capitals, in the name or in the list, and in
// whatever order they are given. For птицеводство, 21240 comes first because its name is that word
// alone, while 21241 adds яичное; a limit of 1 therefore keeps 21240. Digits among the words
// narrow the result to codes that begin with them. --find and --limit may stand before or after
// the words.
INSTANTIATE_TEST_SUITE_P(
    cases, find_command,
    testing::Values(
        Case{"word_of_name_and_list", {"--find", "лесосплаву"}, V{"51222"}},
        Case{
            "fewer_other_words_in_the_name_first", {"--find", "ПТИЦЕВОДСТВО"}, V{"21240", "21241"}},
        Case{"words_of_the_list_only", {"--find", "яиц", "производство"}, V{"21241"}},
        Case{"limit", {"--find", "--limit", "1", "птицеводство"}, V{"21240"}},
        Case{"limit_with_equals_sign", {"--find", "птицеводство", "--limit=1"}, V{"21240"}},
        Case{"limit_above_the_count", {"--limit", "99", "--find", "яиц"}, V{"21241"}},
        Case{"digits_keep_codes_beginning_with_them",
             {"--find", "21241", "птицеводство"},
             V{"21241"}},
        Case{"tsv_asked_for", {"--find", "--format=tsv", "яиц"}, V{"21241"}},
        Case{"words_after_the_end_of_options", {"--find", "--", "яиц"}, V{"21241"}}),
    [](const auto& info) { return info.param.name; });

TEST(find_command, records_are_those_of_the_per_code_form) {
    const auto tsv = Call({"--find", "яиц"}).out;
    // The key of a found record is its full code, so the output is byte for byte that of looking
    // the code up.
    EXPECT_EQ(tsv, Call({"--per-code", "21241"}).out);
    const auto json = Call({"--find", "--json", "птицеводство"});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out.rfind("[\n  {\"line\": 1, \"key\": \"21240\", \"code\": \"21240\"", 0), 0u)
        << json.out;
    // Here the line number counts the branches found, not lines of input: the second branch has 2
    // although there was one query.
    EXPECT_NE(json.out.find("{\"line\": 2, \"key\": \"21241\""), std::string::npos);
    EXPECT_EQ(json.out.substr(json.out.size() - 4), "}\n]\n");
    // With --find, --json means the per-code array, the same as --format=json. Without it, --json
    // prints one object for the whole query.
    EXPECT_EQ(Call({"--find", "--format=json", "птицеводство"}).out, json.out);
}

TEST(find_command, nothing_found_prints_nothing_and_exits_3) {
    // In turn: digits without a word, punctuation, characters outside Windows-1251, digits that no
    // matching code begins with, and two known words that no single branch holds together.
    const std::vector<std::vector<std::string>> runs = {{"--find", "21241"},
                                                        {"--find", "!!!"},
                                                        {"--find", "漢字"},
                                                        {"--find", "птицеводство", "3"},
                                                        {"--find", "птицеводство", "лесосплаву"}};
    for (const auto& args : runs) {
        const auto r = Call(args);
        EXPECT_EQ(r.status, kNothingFound) << args[1];
        EXPECT_EQ(r.out, "") << args[1];
        // Silence is expected because no row has a word to report as unknown: the Russian words
        // are held by some branch, just not by one that fits the rest of the query.
        EXPECT_EQ(r.err, "") << args[1];
    }
}

struct Unfound {
    const char* name;
    std::vector<std::string> args;
    std::string err; // the whole of standard error
};

class find_command_unfound : public testing::TestWithParam<Unfound> {};

// A word that no name or list holds is named on standard error with the nearest words that
// some do; what is printed on standard output stays the per-code form.
TEST_P(find_command_unfound, names_the_word_on_standard_error) {
    // The expected messages need the Russian dictionary, so without one the test is skipped, with
    // the reason, rather than failed.
    if (RussianDictionary::OfThisRun() == nullptr)
        GTEST_SKIP() << "no Russian dictionary: " << RussianDictionary::FaultOfThisRun();
    const auto r = Call(GetParam().args);
    EXPECT_EQ(r.status, kNothingFound);
    EXPECT_EQ(r.out, "");
    // Compared whole, so a word that was found must not be named beside the one that was not.
    EXPECT_EQ(r.err, GetParam().err);
}

// The message repeats the word as typed, capital included, and leaves out the nearest words when
// there are none. Words in Latin letters are reported as well. After -- the text --limit is a
// query word, named without its hyphens, and the яиц beside it is not mentioned because a list
// holds it.
INSTANTIATE_TEST_SUITE_P(
    cases, find_command_unfound,
    testing::Values(
        Unfound{"misspelt",
                {"--find", "птицевотство"},
                "okonh: no name or list holds \"птицевотство\"; nearest words: птицеводство\n"},
        Unfound{"misspelt_beside_a_found_word",
                {"--find", "Птицевотство", "яичное"},
                "okonh: no name or list holds \"Птицевотство\"; nearest words: птицеводство\n"},
        Unfound{"nothing_near",
                {"--find", "космонавтика"},
                "okonh: no name or list holds \"космонавтика\"\n"},
        Unfound{
            "latin_word", {"--find", "--json", "abc"}, "okonh: no name or list holds \"abc\"\n"},
        Unfound{"option_after_the_end_of_options",
                {"--find", "--", "--limit", "яиц"},
                "okonh: no name or list holds \"limit\"\n"},
        // While typing a prefix would do; the command line takes whole words.
        Unfound{"beginning_of_a_word",
                {"--find", "птицеф"},
                "okonh: no name or list holds \"птицеф\"\n"}),
    [](const auto& info) { return info.param.name; });

TEST(find_command, long_query_is_read_whole) {
    // The code look-up cuts at 255 characters; a word past them still counts here.
    std::vector<std::string> args = {"--find"};
    // Forty words of 12 letters with their spaces take 520 characters, so the last word starts at
    // 521.
    for (int i = 0; i < 40; ++i)
        args.push_back("птицеводство");
    args.push_back("яичное");
    const auto r = Call(args);
    EXPECT_EQ(r.status, 0);
    // Only яичное rules out 21240. Had the query been cut, both branches would be printed.
    EXPECT_EQ(Codes(r.out), (V{"21241"}));
}

TEST(find_command, usage_errors_exit_2_with_one_line) {
    // The first two rows have no words to search for. The limit must be a whole number of at least
    // 1: zero, a negative, a word, an empty value and a number too large for 64 bits are refused
    // alike. The last rows mix --find with options that choose another answer.
    const std::vector<std::vector<std::string>> bad = {
        {"--find"},
        {"--find", "--json"},
        {"--find", "--limit"},
        {"--find", "--limit", "0", "яиц"},
        {"--find", "--limit", "-1", "яиц"},
        {"--find", "--limit", "two", "яиц"},
        {"--find", "--limit=", "яиц"},
        {"--find", "--limit", "99999999999999999999999", "яиц"},
        {"--find", "--format=xml", "яиц"},
        {"--find", "--format"},
        {"--find", "--names", "яиц"},
        {"--tree", "codes", "--find", "яиц"}};
    for (const auto& args : bad) {
        const auto r = Call(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// --help lists --limit N on its own line: given without --find, it is pointed to it, whether
// its count is there or not, rather than called unknown.
TEST(find_command, limit_without_find_is_pointed_to_it) {
    const std::string said = "okonh: --limit N goes with --find: the search prints at most N "
                             "branches (see okonh --help)\n";
    // The first row lacks the count and the last gives it after the query. The message is the same
    // for both, so the missing --find is reported ahead of the missing count.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--limit"}, {"--limit", "3", "21241"}, {"21241", "--limit=3"}}) {
        const auto r = Call(args);
        EXPECT_EQ(r.status, 2) << args.front();
        EXPECT_EQ(r.err, said) << args.front();
    }
}

TEST(find_command, help_names_the_option_and_its_exit_status) {
    // -h wins over the missing words: --find alone is a usage error, but with -h it prints the
    // help and exits 0.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--help"}, {"--find", "-h"}}) {
        const auto r = Call(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("--find WORDS"), std::string::npos);
        EXPECT_NE(r.out.find("--find found nothing"), std::string::npos);
    }
}

TEST(find_command, searches_the_imported_tables) {
    const test::TempFolder home;
    // Built from the folder's path and declared after it, so it is destroyed first, while the
    // folder object still exists.
    const test::DataHome dataHome(home.Path());
    const std::string table = std::string(OKONH_CLI_FIXTURES) + "/synthetic-table.txt";
    // An ASSERT, because the searches below need the imported table. The fixture is expected to
    // import in part, so a plain success would fail here too.
    ASSERT_EQ(Call({"--import", "--ends-whole", table}).status, kExitImportPartial);
    // Names and lists that only the import holds, in other forms than the file's.
    EXPECT_EQ(Codes(Call({"--find", "тестовую", "группу"}).out), (V{"19991", "19992"}));
    // Both words are in other forms than the file's, and together they leave only one of the two
    // branches found above.
    const auto r = Call({"--find", "тестовых", "заводов"});
    EXPECT_EQ(Codes(r.out), (V{"19992"}));
    // The source column says imported where a built-in record has unverified or third-party.
    EXPECT_NE(r.out.find("\timported\t"), std::string::npos) << r.out;
    // The built-in name that the import replaced is found no more.
    EXPECT_EQ(Call({"--find", "яичное"}).status, kNothingFound);
    // The built-in name comes back within the same process, so a search must not go on using
    // tables kept from an earlier call.
    ASSERT_EQ(Call({"--forget-import"}).status, 0);
    EXPECT_EQ(Codes(Call({"--find", "яичное"}).out), (V{"21241"}));
}

// Accepts nothing, as a full disk would.
class RefusingBuffer : public std::streambuf {
protected:
    // No put area is set, so the first character already comes here and fails. The failure happens
    // while writing, not at a later flush.
    int_type overflow(int_type) override { return traits_type::eof(); }
    // Fails even when nothing was written, so a flush alone is enough to report the error.
    int sync() override { return -1; }
};

TEST(find_command, output_that_cannot_be_written_exits_1) {
    RefusingBuffer refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    // The search does find branches, so status 1 shows that a failed write replaces the success of
    // the search.
    EXPECT_EQ(okonh::cli::Run({"--find", "птицеводство"}, out, err), 1);
    EXPECT_EQ(err.str(), "okonh: the output could not be written\n");
}

} // namespace
} // namespace okonh::cli
