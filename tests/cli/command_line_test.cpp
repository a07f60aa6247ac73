// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <array>
#include <cstdio>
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

TEST(command_line, looks_up_both_tables) {
    const auto r = Call({"21241,", "1"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "птицеводство яичное, промышленность\nпроизводство яиц\n");
}

TEST(command_line, single_answers_and_json) {
    EXPECT_EQ(Call({"--names", "21241"}).out, "птицеводство яичное\n");
    EXPECT_EQ(Call({"--enterprises", "21241"}).out, "производство яиц\n");
    EXPECT_EQ(Call({"--json", "21241", "\"x\""}).out,
              "{\"query\": \"21241 \\\"x\\\"\", \"names\": \"птицеводство яичное\", "
              "\"enterprises\": \"производство яиц\"}\n");
}

TEST(command_line, nothing_matched_is_a_normal_run) {
    const auto r = Call({"abc"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "\n\n");
    EXPECT_EQ(Call({"--", "-1"}).out, "промышленность\n\n");
}

TEST(command_line, query_is_cut_to_255_characters_after_conversion) {
    // 254 Cyrillic letters are 508 bytes of UTF-8 but 254 characters of the query.
    std::string letters;
    for (int i = 0; i < 254; ++i)
        letters += "ж";
    EXPECT_EQ(Call({"--names", letters + "12"}).out, "промышленность\n");
}

TEST(command_line, characters_without_windows_1251_form_become_question_marks) {
    EXPECT_EQ(Call({"--json", "漢1"}).out.substr(0, 16), "{\"query\": \"?1\", ");
}

TEST(command_line, tree_prints_indented_captions) {
    const auto r = Call({"--tree", "codes"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "10000 (промышленность)");
    // Depth follows the shipped data; only the indentation itself is checked here.
    EXPECT_NE(r.out.find("  21241 (птицеводство яичное)\n"), std::string::npos);
    const auto byNames = Call({"--tree", "names"}).out;
    EXPECT_EQ(byNames.substr(0, byNames.find('\n')),
              "жилищно - коммунальное хозяйство (ОКОНХ:90000)");
}

TEST(command_line, usage_errors_exit_2_with_one_line) {
    const std::vector<std::vector<std::string>> bad = {
        {}, {"--bogus"}, {"--tree"}, {"--tree", "sideways"}, {"--names", "--json", "1"}};
    for (const auto& args : bad) {
        const auto r = Call(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(command_line, help_version_and_report) {
    EXPECT_EQ(Call({"--help"}).out.rfind("Usage: okonh", 0), 0u);
    EXPECT_EQ(Call({"--version"}).out.rfind("okonh ", 0), 0u);
    const auto report = Call({"--data-report"}).out;
    EXPECT_NE(report.find("of 756 published"), std::string::npos);
    EXPECT_NE(report.find("of 582 published"), std::string::npos);
}

// Stands for a file on a full disk: bytes are taken into a buffer, as a file stream takes
// them, and fail only when the buffer has to go to the disk, because it is full or flushed. A
// short answer therefore fails at the flush alone.
class FullDiskBuffer : public std::streambuf {
public:
    FullDiskBuffer() { setp(m_buffer.data(), m_buffer.data() + m_buffer.size()); }

protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    int sync() override { return pptr() == pbase() ? 0 : -1; }

private:
    std::array<char, BUFSIZ> m_buffer{};
};

TEST(command_line, output_that_cannot_be_written_exits_1) {
    const std::vector<std::vector<std::string>> runs = {
        {"21241"}, {"--json", "1"}, {"--tree", "codes"}, {"--help"}, {"--data-report"}};
    for (const auto& args : runs) {
        FullDiskBuffer full;
        std::ostream out(&full);
        std::ostringstream err;
        EXPECT_EQ(okonh::cli::Run(args, out, err), 1) << args.front();
        EXPECT_EQ(err.str(), "okonh: the output could not be written\n");
    }
    // A usage error writes nothing to the refused output and keeps its own status.
    FullDiskBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    EXPECT_EQ(okonh::cli::Run({"--bogus"}, out, err), 2);
}

} // namespace
} // namespace okonh::cli
