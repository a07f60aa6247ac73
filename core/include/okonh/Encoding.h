// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace okonh {

// The one place where text crosses between the core's Windows-1251 and the outside's UTF-8.
// A character with no Windows-1251 form, or a malformed UTF-8 sequence, becomes '?'.
std::string Utf8ToCp1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view cp1251);
// Utf8ToCp1251 appending to `out`; true when every character had its form (HasCp1251Form), so
// that Cp1251ToUtf8 gives `utf8` back byte for byte.
bool AppendCp1251(std::string& out, std::string_view utf8);

// UTF-16 bytes in the given byte order, as a file that began with a UTF-16 byte-order mark holds
// them after it. A character with no Windows-1251 form, a surrogate without its pair and an odd
// byte left at the end each become one '?'.
enum class ByteOrder { LittleEndian, BigEndian };
std::string Utf16ToCp1251(std::string_view bytes, ByteOrder order);

// Appends one character as UTF-8, for the readers that decode a file's own code units.
void AppendUtf8(std::string& out, char32_t cp);

// True when `bytes` is well-formed UTF-8 (no cut, overlong or surrogate sequence).
bool IsWellFormedUtf8(std::string_view bytes);
// Offset of the first byte that breaks the UTF-8, or std::string_view::npos when none does.
std::size_t FirstMalformedUtf8(std::string_view bytes);

// True when every character of `utf8` is well-formed and has a Windows-1251 form.
bool HasCp1251Form(std::string_view utf8);

} // namespace okonh
