// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "QueryReader.h"
#include "okonh/Encoding.h"
#include "okonh/utils.h"

#include <gtest/gtest.h>
#include <sstream>

namespace okonh::cli {
namespace {

// What the per-code form is told, one "line:key" or "line:-" (a line without keys) an event.
std::string Keys(const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out;
    std::string events;
    QueryReader reader(in, out);
    EXPECT_TRUE(reader.ForEachKey(
        [&](std::size_t line, std::string_view key) {
            events += std::to_string(line) + ":" + std::string(key) + " ";
        },
        [&](std::size_t line, bool keys) {
            if (!keys)
                events += std::to_string(line) + ":- ";
        }));
    return events;
}

// One block of the reader is 64 KiB: these put a line end or a code across two blocks.
const std::string kBlock(65535, ' ');

struct KeysCase {
    const char* name;
    std::string input;
    std::string events;
};

class query_reader_keys : public testing::TestWithParam<KeysCase> {};

TEST_P(query_reader_keys, end_lines_at_lf_cr_and_crlf) {
    EXPECT_EQ(Keys(GetParam().input), GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    cases, query_reader_keys,
    testing::Values(KeysCase{"lf", "1\n2\n", "1:1 2:2 "},
                    KeysCase{"crlf", "1\r\n2\r\n", "1:1 2:2 "},
                    KeysCase{"lone_cr", "1\r2\r", "1:1 2:2 "},
                    KeysCase{"cr_then_crlf_is_an_empty_line_between", "1\r\r\n2", "1:1 2:- 3:2 "},
                    KeysCase{"lf_cr_is_two_ends", "1\n\r2", "1:1 2:- 3:2 "},
                    KeysCase{"last_line_without_its_end", "1\n21241", "1:1 2:21241 "},
                    KeysCase{"empty_lines_hold_no_code", "\n\n", "1:- 2:- "},
                    KeysCase{"separators_of_any_kind", "а1,,2 ж\t3", "1:1 1:2 1:3 "},
                    KeysCase{"no_input", "", ""},
                    KeysCase{"crlf_across_two_blocks", kBlock + "\r\n1", "1:- 2:1 "},
                    KeysCase{"code_across_two_blocks", kBlock.substr(1) + "21241\n", "1:21241 "}),
    [](const auto& info) { return std::string(info.param.name); });

struct LineCase {
    const char* name;
    std::string line;
};

class query_reader_lines : public testing::TestWithParam<LineCase> {};

// The default form keeps only a line's beginning: it must cut and count as the whole line would.
TEST_P(query_reader_lines, give_the_beginning_the_cut_needs_and_the_whole_length) {
    const std::string& line = GetParam().line;
    std::istringstream in(line + "\n" + line + "\r\n");
    std::ostringstream out;
    QueryReader reader(in, out);
    std::size_t lines = 0;
    const std::string whole = Utf8ToCp1251(line);
    EXPECT_TRUE(
        reader.ForEachLine([&](std::size_t number, std::string_view head, std::size_t length) {
            EXPECT_EQ(number, ++lines);
            EXPECT_EQ(length, whole.size());
            EXPECT_EQ(line.substr(0, head.size()), head);
            EXPECT_EQ(CutQuery(Utf8ToCp1251(head)), CutQuery(whole));
        }));
    EXPECT_EQ(lines, 2u);
}

std::string Repeat(const std::string& s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    cases, query_reader_lines,
    testing::Values(LineCase{"short", "21241, 1"}, LineCase{"empty", ""},
                    LineCase{"long_cyrillic", "1 " + Repeat("ж", 100000) + " 2"},
                    LineCase{"long_codes", Repeat("21241 ", 20000)},
                    LineCase{"code_over_the_cut",
                             std::string(252, ' ') + "21241" + Repeat("ж", 3000)},
                    // Four bytes a character, none of them with a Windows-1251 form.
                    LineCase{"long_four_byte_characters", Repeat("\xF0\x9F\x98\x80", 5000)},
                    // Stray continuation bytes and cut sequences are one '?' a byte.
                    LineCase{"long_broken_utf8", Repeat("\x80\x80\x80\xD0", 3000) + "1"},
                    LineCase{"cut_sequences_between_letters", Repeat("ж\xE2\x82", 2000)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(query_reader, stops_when_the_output_fails) {
    std::istringstream in("1\n2\n3\n");
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    QueryReader reader(in, out);
    std::size_t keys = 0;
    reader.ForEachKey([&](std::size_t, std::string_view) { ++keys; }, [](std::size_t, bool) {});
    EXPECT_EQ(keys, 0u);
}

} // namespace
} // namespace okonh::cli
