// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/Record.h"

namespace okonh {

// Cuts views, not copies, so they live only as long as the caller's bytes.
std::string_view RecordCode(std::string_view record) {
    return record.size() < 7 ? std::string_view{} : record.substr(0, 5);
}

// Seven bytes give an empty text.
std::string_view RecordText(std::string_view record) {
    return record.size() < 7 ? std::string_view{} : record.substr(6, record.size() - 7);
}

// «01100» gives «011»; a code of zeros gives an empty key.
std::string_view BranchKey(std::string_view code) {
    const auto last = code.find_last_not_of('0');
    return last == std::string_view::npos ? std::string_view{} : code.substr(0, last + 1);
}

} // namespace okonh
