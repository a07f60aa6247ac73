// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Checks.h"
#include "okonh/Encoding.h"

#include <string>

namespace okonh::fuzz {
namespace {

// Well-formed UTF-8 of the first plane as UTF-16 bytes in the given order.
std::string PlaneZeroUtf16(std::string_view utf8, ByteOrder order) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
        unsigned cp = length == 1 ? b : length == 2 ? b & 0x1F : b & 0x0F;
        for (std::size_t k = 1; k < length; ++k)
            cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        const char high = static_cast<char>(cp >> 8), low = static_cast<char>(cp & 0xFF);
        out += order == ByteOrder::LittleEndian ? low : high;
        out += order == ByteOrder::LittleEndian ? high : low;
    }
    return out;
}

} // namespace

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
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        if (Utf16ToCp1251(PlaneZeroUtf16(utf8, order), order) != expected)
            return "Windows-1251 text does not survive the way through UTF-16";
        // As UTF-16: at most one byte for each two, and one for an odd byte at the end.
        if (Utf16ToCp1251(input, order).size() > (input.size() + 1) / 2)
            return "Utf16ToCp1251 gave more bytes than there are characters";
    }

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
    // A character never spans a byte that cannot continue one, so the text converts as its
    // stretches up to each such byte do, alone, where the converter never reads a block.
    std::string whole = "x", pieces = "x";
    if (AppendCp1251(whole, input) != HasCp1251Form(input))
        return "AppendCp1251 says the text converted exactly when it did not, or the reverse";
    for (std::size_t start = 0; start < input.size();) {
        std::size_t end = start + 1;
        while (end < input.size() && (static_cast<unsigned char>(input[end]) & 0xC0) == 0x80)
            ++end;
        AppendCp1251(pieces, input.substr(start, end - start));
        start = end;
    }
    if (whole != pieces || whole.substr(1) != single)
        return "the text converts otherwise than its characters one by one";
    return {};
}

} // namespace okonh::fuzz
