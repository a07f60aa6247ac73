// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string_view>

namespace okonh::cli {

// Reads query lines (UTF-8) as they come, a block at a time, so memory does not grow with the
// length of a line. A line ends at LF, CR or CRLF; a last line without its end counts. Before a
// read that may wait for more input the output is flushed, so a program that writes one line
// and waits gets its answer. Reading stops when the output fails.
class QueryReader {
public:
    QueryReader(std::istream& in, std::ostream& out) : m_in(in), m_out(out) {}

    // The per-code form: `key(line, digits)` for every run of ASCII digits (those of the line
    // converted to Windows-1251, which UTF-8 keeps apart from every other character) and
    // `lineEnd(line, keys)` at the end of every line, with whether it held any. False when the
    // input could not be read.
    bool ForEachKey(const std::function<void(std::size_t, std::string_view)>& key,
                    const std::function<void(std::size_t, bool)>& lineEnd);

    // The default form, which looks at a line's first 255 characters only: `line(number, head,
    // length)` with the line's beginning, the whole line when it is short and otherwise at least
    // its first 256 characters, and the line's length in Windows-1251 characters. False when the
    // input could not be read.
    bool ForEachLine(const std::function<void(std::size_t, std::string_view, std::size_t)>& line);

    // The system's error number of the read that failed, when it gave one; else 0.
    int ReadError() const { return m_readError; }

private:
    bool Blocks(const std::function<void(std::string_view)>& block);

    std::istream& m_in;
    std::ostream& m_out;
    int m_readError = 0;
};

} // namespace okonh::cli
