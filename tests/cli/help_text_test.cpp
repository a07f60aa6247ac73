// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "CliCall.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace okonh::cli {
namespace {

using test::Call;

// Checks what the help and version options print: how wide the help is, how it ends, and how the
// version text begins. Both tests cut the captured output with Lines, the help test measures with
// Columns, and the short spellings must print the same text as the long ones.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte Cyrillic letter
// adds 1, not 2.
std::size_t Columns(const std::string& utf8) {
    std::size_t n = 0;
    for (const char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

TEST(help_text, fits_79_columns_and_ends_with_where_to_report_bugs) {
    const struct {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"--help", {"--help"}},
        {"-h", {"-h"}},
        {"--help of the search by words", {"--find", "--help"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = Call(c.args);
        EXPECT_EQ(r.status, 0);
        const auto lines = Lines(r.out);
        // Stops here on short output, as lines.size() - 2 below is unsigned and would wrap around.
        ASSERT_GE(lines.size(), 3u);
        for (const auto& line : lines)
            EXPECT_LE(Columns(line), 79u) << line;
        EXPECT_EQ(lines[lines.size() - 2], "Report bugs to: " OKONH_SUPPORT_ADDRESS);
        EXPECT_EQ(lines.back(), "okonh home page: <" OKONH_HOME_PAGE ">");
        EXPECT_EQ(r.out, Call({"--help"}).out);
    }
}

TEST(help_text, version_gives_the_copyright_and_the_licence) {
    const auto r = Call({"--version"});
    EXPECT_EQ(r.status, 0);
    const auto lines = Lines(r.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "okonh " OKONH_VERSION);
    EXPECT_EQ(lines[1], OKONH_COPYRIGHT);
    // rfind from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(lines[2].rfind("License MIT: ", 0), 0u) << lines[2];
    EXPECT_EQ(Call({"-V"}).out, r.out);
}

} // namespace
} // namespace okonh::cli
