// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Text.h"

#include "okonh/Encoding.h"

#include <memory>
#include <uchardet/uchardet.h>
#include <unicode/ucnv.h>

namespace okonh::readers::detail {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

const char* IcuName(TextEncoding encoding) {
    return encoding == TextEncoding::Cp866 ? "ibm-866" : "KOI8-R";
}

// CP866 and KOI8-R give every byte a character, so the conversion to UTF-8 cannot fail.
std::string EightBitToUtf8(std::string_view bytes, TextEncoding encoding) {
    UErrorCode status = U_ZERO_ERROR;
    std::string out(bytes.size() * 3 + 1, '\0');
    const int32_t size =
        ucnv_convert("UTF-8", IcuName(encoding), out.data(), static_cast<int32_t>(out.size()),
                     bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        throw ReadError(std::string("the text cannot be converted from ") +
                        std::string(EncodingName(encoding)));
    out.resize(static_cast<std::size_t>(size));
    return out;
}

// Text that is UTF-8 all but a few bytes: most of its bytes above 127 pair up as Cyrillic
// UTF-8. Read in an 8-bit encoding it would come out garbled. Gives the offset of the first
// byte that breaks the UTF-8, or npos when the text is not of this kind.
std::size_t BrokenUtf8(std::string_view bytes) {
    std::size_t pairs = 0, others = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80)
            continue;
        const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        if (b >= 0xD0 && b <= 0xD3 && next >= 0x80 && next <= 0xBF) {
            ++pairs;
            ++i;
        } else {
            ++others;
        }
    }
    return pairs > others ? FirstMalformedUtf8(bytes) : std::string_view::npos;
}

struct DetectorDeleter {
    void operator()(uchardet_t d) const { uchardet_delete(d); }
};

} // namespace

std::size_t LineOf(std::string_view bytes, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i)
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++line;
    return line;
}

TextEncoding DetectEncoding(std::string_view bytes) {
    if (IsWellFormedUtf8(bytes))
        return TextEncoding::Utf8;
    if (bytes.substr(0, kBom.size()) == kBom || BrokenUtf8(bytes) != std::string_view::npos) {
        const std::size_t bad = FirstMalformedUtf8(bytes);
        throw ReadError("not well-formed UTF-8 at line " + std::to_string(LineOf(bytes, bad)) +
                        ", though the rest of the text is UTF-8; mend the line rather than have "
                        "the whole text read in another encoding");
    }
    std::unique_ptr<std::remove_pointer_t<uchardet_t>, DetectorDeleter> detector(uchardet_new());
    if (!detector || uchardet_handle_data(detector.get(), bytes.data(), bytes.size()) != 0)
        throw ReadError("the encoding of the text cannot be told");
    uchardet_data_end(detector.get());
    const std::string found = uchardet_get_charset(detector.get());
    if (found == "WINDOWS-1251")
        return TextEncoding::Windows1251;
    if (found == "IBM866")
        return TextEncoding::Cp866;
    if (found == "KOI8-R")
        return TextEncoding::Koi8r;
    throw ReadError("the encoding of the text cannot be told" +
                    (found.empty() ? std::string() : " (it looks like " + found + ")") +
                    "; only UTF-8, Windows-1251, CP866 and KOI8-R are read: if it is one of "
                    "these, name it with the encoding option");
}

bool ToCp1251(std::string_view bytes, TextEncoding encoding, std::string& out) {
    switch (encoding) {
    case TextEncoding::Windows1251:
        out.assign(bytes);
        // The one byte Windows-1251 leaves without a character.
        if (out.find('\x98') == std::string::npos)
            return true;
        for (char& c : out)
            if (c == '\x98')
                c = '?';
        return false;
    case TextEncoding::Cp866:
    case TextEncoding::Koi8r: {
        const std::string utf8 = EightBitToUtf8(bytes, encoding);
        out = Utf8ToCp1251(utf8);
        return HasCp1251Form(utf8);
    }
    case TextEncoding::Auto:
    case TextEncoding::Utf8:
        break;
    }
    out = Utf8ToCp1251(bytes);
    return HasCp1251Form(bytes);
}

std::string ToUtf8(std::string_view bytes, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Windows1251:
        return Cp1251ToUtf8(bytes);
    case TextEncoding::Cp866:
    case TextEncoding::Koi8r:
        return EightBitToUtf8(bytes, encoding);
    case TextEncoding::Auto:
    case TextEncoding::Utf8:
        break;
    }
    if (const std::size_t bad = FirstMalformedUtf8(bytes); bad != std::string_view::npos)
        throw ReadError("not well-formed UTF-8 at line " + std::to_string(LineOf(bytes, bad)));
    return std::string(bytes);
}

std::vector<TextLine> DecodeLines(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8 && bytes.substr(0, kBom.size()) == kBom)
        bytes.remove_prefix(kBom.size());
    std::vector<TextLine> lines;
    std::size_t start = 0;
    std::size_t number = 1;
    const auto take = [&](std::size_t end) {
        TextLine line;
        line.number = number++;
        line.lossy = !ToCp1251(bytes.substr(start, end - start), encoding, line.text);
        lines.push_back(std::move(line));
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            take(i);
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < bytes.size())
        take(bytes.size());
    return lines;
}

std::string CleanText(std::string_view cp1251) {
    std::string out;
    out.reserve(cp1251.size());
    bool blank = false;
    for (const char c : cp1251) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F || b == 0xA0) {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

} // namespace okonh::readers::detail
