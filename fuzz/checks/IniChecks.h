// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace okonh::fuzz {

// The input is a write request and a settings file:
//   byte 0: section length, byte 1: key length, bytes 2-3: value length (big-endian),
//   then the section, the key and the value, and the rest is the file as found on disk.
// The file is read, the value written, the file saved and read again.
std::string CheckIniFile(std::string_view input);

} // namespace okonh::fuzz
