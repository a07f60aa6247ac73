// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <streambuf>
#include <vector>

namespace okonh::cli {

// Standard output in large blocks: a column of a million answers goes out in a few thousand
// writes rather than a few hundred thousand. A write that fails (a full disk, a closed pipe
// once SIGPIPE is ignored) fails the stream, and the rest is dropped.
class OutputDescriptor : public std::streambuf {
public:
    explicit OutputDescriptor(int fd, std::size_t size = 1 << 16);
    OutputDescriptor(const OutputDescriptor&) = delete;
    OutputDescriptor& operator=(const OutputDescriptor&) = delete;
    ~OutputDescriptor() override;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool WriteAll(const char* data, std::size_t size);
    bool Drain();

    int m_fd;
    std::vector<char> m_buffer;
    bool m_failed = false;
};

} // namespace okonh::cli
