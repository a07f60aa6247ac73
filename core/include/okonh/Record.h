// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace okonh {

// Field access for one classifier record: "ddddd\t<text>\t".
// Both return an empty view for a record too short to hold the layout.
std::string_view RecordCode(std::string_view record);
std::string_view RecordText(std::string_view record);

// The branch key of a five-digit code: the code without the zeros at its right ("21240" -> "2124").
std::string_view BranchKey(std::string_view code);

} // namespace okonh
