// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/Messages.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

namespace okonh::detail {

// A whole decimal number, nothing before or after it.
inline bool ParseIndex(std::string_view text, std::size_t& value) {
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits `line` at its first N - 1 TABs; the last field keeps any further TAB. False when the
// line has fewer.
template <std::size_t N>
bool SplitFields(std::string_view line, std::array<std::string_view, N>& fields) {
    for (std::size_t i = 0; i + 1 < N; ++i) {
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos)
            return false;
        fields[i] = line.substr(0, tab);
        line.remove_prefix(tab + 1);
    }
    fields[N - 1] = line;
    return true;
}

// The lines of a store file, as every store of the data folder lays them out: comment and blank
// lines anywhere before the end, `magic` as the first other line, then the data lines, each
// handed to `onLine(kind, line)` (kind: the text before its first TAB), which returns an empty
// string or what is wrong with the line, and last "end<TAB>count", the number of data lines.
// Every line ends in a line break, so a cut file is told. False with "line N: what" in `error`;
// `notThis` is what a file with another first line is said not to be. Messages are in the
// message language.
template <class OnLine>
bool ReadStoreLines(std::string_view content, std::string_view magic, std::string_view notThis,
                    OnLine&& onLine, std::string& error) {
    std::size_t lineNo = 0, dataLines = 0;
    bool magicSeen = false, ended = false;
    const auto fail = [&](std::string_view message) {
        error = Msg("line %1$s: %2$s", lineNo, message);
        return false;
    };
    while (!content.empty()) {
        ++lineNo;
        const auto nl = content.find('\n');
        if (nl == std::string_view::npos)
            return fail(Msg("the file is cut off"));
        const std::string_view line = content.substr(0, nl);
        content.remove_prefix(nl + 1);
        if (ended)
            return fail(Msg("text after the closing line"));
        if (line.empty() || line.front() == '#')
            continue;
        if (!magicSeen) {
            if (line != magic)
                return fail(notThis);
            magicSeen = true;
            continue;
        }
        const auto kind = line.substr(0, line.find('\t'));
        if (kind == "end") {
            std::array<std::string_view, 2> f;
            std::size_t count = 0;
            if (!SplitFields(line, f) || !ParseIndex(f[1], count) || count != dataLines)
                return fail(Msg("the closing count does not match: lines are missing"));
            ended = true;
            continue;
        }
        if (const std::string why = onLine(kind, line); !why.empty())
            return fail(why);
        ++dataLines;
    }
    if (!ended) {
        ++lineNo;
        return fail(magicSeen ? Msg("the file is cut off") : Msg("empty file"));
    }
    error.clear();
    return true;
}

} // namespace okonh::detail
