// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// Character classes and small helpers for the core's Windows-1251 text, one byte a character.
// Bytes are taken as unsigned: a Cyrillic letter (0xC0 and up) is never a blank or a control.
namespace okonh {

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool AllDigits(std::string_view s) {
    for (const char c : s)
        if (!IsDigit(c))
            return false;
    return true;
}

// A blank or any control character: what the look-up and the query box trim.
constexpr bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

constexpr bool IsBlankText(std::string_view s) {
    for (const char c : s)
        if (!IsBlank(c))
            return false;
    return true;
}

// Blanks that keep a line whole: space, TAB, vertical TAB and form feed, not line breaks.
constexpr bool IsLineSpace(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

constexpr bool IsControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// Latin and Russian letters; Ё is 0xA8, ё is 0xB8.
constexpr bool IsUpper(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF) || b == 0xA8;
}
constexpr bool IsLower(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') || b >= 0xE0 || b == 0xB8;
}
constexpr bool IsLetter(char c) {
    return IsUpper(c) || IsLower(c);
}

// Lower case of a Latin or Russian letter; every other byte as it is.
constexpr char ToLower(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 0xA8)
        return static_cast<char>(0xB8);
    if (IsUpper(c))
        return static_cast<char>(b + 0x20);
    return c;
}

inline std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = ToLower(c);
    return out;
}

// `s` without the characters `trimmed` accepts at either end.
template <class Trimmed> constexpr std::string_view Trim(std::string_view s, Trimmed trimmed) {
    while (!s.empty() && trimmed(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && trimmed(s.back()))
        s.remove_suffix(1);
    return s;
}

constexpr std::string_view Trim(std::string_view s) {
    return Trim(s, IsBlank);
}

} // namespace okonh
