// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace okonh::fuzz {

// Lines as an editor counts them: LF, CRLF or a lone CR ends one, and a last line without its
// line end still counts.
inline int LineCount(std::string_view content) {
    int lines = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] == '\n' ||
            (content[i] == '\r' && (i + 1 == content.size() || content[i + 1] != '\n')))
            ++lines;
    }
    if (!content.empty() && content.back() != '\n' && content.back() != '\r')
        ++lines;
    return lines;
}

} // namespace okonh::fuzz
