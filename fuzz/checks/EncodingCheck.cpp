// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Checks.h"
#include "okonh/Encoding.h"

#include <string>

namespace okonh::fuzz {

std::string CheckEncoding(std::string_view input) {
    // As Windows-1251: every byte but the unassigned 0x98 comes back unchanged.
    const std::string utf8 = Cp1251ToUtf8(input);
    std::string expected(input);
    bool unassigned = false;
    for (char& c : expected) {
        if (c == '\x98') {
            c = '?';
            unassigned = true;
        }
    }
    if (Utf8ToCp1251(utf8) != expected)
        return "Windows-1251 text does not survive the way through UTF-8";
    if (HasCp1251Form(utf8) == unassigned)
        return "HasCp1251Form is wrong about converted Windows-1251 text";

    // As UTF-8: at most one byte a character, and text with a Windows-1251 form comes back whole.
    const std::string single = Utf8ToCp1251(input);
    if (single.size() > input.size())
        return "Utf8ToCp1251 gave more bytes than it was given";
    if (HasCp1251Form(input)) {
        if (Cp1251ToUtf8(single) != input)
            return "UTF-8 text with a Windows-1251 form does not survive the way back";
    } else if (single.find('?') == std::string::npos) {
        return "text without a Windows-1251 form converted without a '?'";
    }
    return {};
}

} // namespace okonh::fuzz
