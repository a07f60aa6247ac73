// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "OutputDescriptor.h"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <unistd.h>

namespace okonh::cli {
namespace {

// What has reached the pipe so far, without waiting for more.
std::string Arrived(int fd) {
    std::string out;
    std::array<char, 256> chunk{};
    for (ssize_t n; (n = ::read(fd, chunk.data(), chunk.size())) > 0;)
        out.append(chunk.data(), static_cast<std::size_t>(n));
    return out;
}

// Each write is one block: a piece that does not fit beside the buffered bytes waits in the
// emptied buffer rather than going out in a write of its own.
TEST(output_descriptor, writes_whole_blocks_and_keeps_what_the_buffer_holds) {
    const struct {
        const char* name;
        std::string first;
        std::string second;
        std::string beforeFlush; // what the pipe holds before the flush
    } rows[] = {
        {"fits_beside", "abc", "def", ""},
        {"fits_the_emptied_buffer", "abcdef", "ghij", "abcdef"},
        {"larger_than_the_buffer", "abc", "0123456789", "abc0123456789"},
    };
    for (const auto& row : rows) {
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
        {
            OutputDescriptor buffer(fds[1], 8);
            std::ostream out(&buffer);
            out << row.first << row.second;
            EXPECT_EQ(Arrived(fds[0]), row.beforeFlush) << row.name;
            out.flush();
            EXPECT_TRUE(out) << row.name;
            EXPECT_EQ(row.beforeFlush + Arrived(fds[0]), row.first + row.second) << row.name;
        }
        ::close(fds[0]);
        ::close(fds[1]);
    }
}

// A reader that has gone (a closed pipe, with SIGPIPE ignored as the program does) fails the
// stream, which the program answers with status 1.
TEST(output_descriptor, a_closed_pipe_fails_the_stream) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    const auto old = std::signal(SIGPIPE, SIG_IGN);
    {
        OutputDescriptor buffer(fds[1], 8);
        std::ostream out(&buffer);
        out << "21241\n";
        out.flush();
        EXPECT_FALSE(out);
    }
    std::signal(SIGPIPE, old);
    ::close(fds[1]);
}

} // namespace
} // namespace okonh::cli
