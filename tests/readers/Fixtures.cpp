// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Fixtures.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <shapefil.h>
#include <sstream>
#include <stdexcept>
#include <unicode/ucnv.h>
#include <unistd.h>

namespace okonh::readers::fixtures {

// Turns in-memory records into the bytes of delimited, published-layout, HTML and DBF files, so
// that a reader's output can be compared with the records it came from. The text formats are put
// together whole in UTF-8 and pass through Encode once at the end, while the DBF makers encode
// each field by itself because the numbers and padding around it are binary. Both DBF makers let
// shapelib write a temporary file, read it back, delete it and then patch header bytes, so their
// result depends on that order. The only state kept between calls is the sample and the two serial
// counters that name those files.
const std::vector<Record>& Sample() {
    static const std::vector<Record> records = {
        {"90001", "пробная отрасль первая", "предприятия для проверки чтения, ёмкости и склады"},
        {"90002", "пробная отрасль вторая", ""},
        {"90003", "проверочное хозяйство", "цеха, участки и мастерские по проверке \"в кавычках\""},
    };
    return records;
}

// Codes go up by 7 from 10000, so record 3 has 10021. They stay at five digits up to index 12857,
// which gives 99999; beyond 12858 records the codes grow to six.
std::vector<Record> Synthetic(std::size_t names, std::size_t lists) {
    std::vector<Record> out;
    for (std::size_t i = 0; i < names; ++i) {
        Record r;
        r.code = std::to_string(10000 + i * 7);
        r.name = "пробная отрасль номер " + std::to_string(i) + " для замера чтения";
        if (i < lists)
            r.enterprises = "предприятия, объединения и организации пробной отрасли номер " +
                            std::to_string(i) + ", склады и базы";
        out.push_back(std::move(r));
    }
    return out;
}

// An encoding without a converter name here, UTF-8 among them, gives the text back unchanged.
std::string Encode(const std::string& utf8, TextEncoding encoding) {
    const char* name = encoding == TextEncoding::Windows1251 ? "windows-1251"
                       : encoding == TextEncoding::Cp866     ? "ibm-866"
                       : encoding == TextEncoding::Koi8r     ? "KOI8-R"
                                                             : nullptr;
    if (name == nullptr)
        return utf8;
    UErrorCode status = U_ZERO_ERROR;
    // The code pages take one byte a character, so twice the UTF-8 size is ample, and the extra
    // byte keeps the buffer from being empty for empty text.
    std::string out(utf8.size() * 2 + 1, '\0');
    const int32_t size = ucnv_convert(name, "UTF-8", out.data(), static_cast<int32_t>(out.size()),
                                      utf8.data(), static_cast<int32_t>(utf8.size()), &status);
    if (U_FAILURE(status))
        throw std::runtime_error("fixture cannot be encoded");
    // ICU returns the length it wrote; cutting to it drops the unused zero bytes, which would
    // otherwise end up in the fixture.
    out.resize(static_cast<std::size_t>(size));
    return out;
}

namespace {

// Quotes a field only when it holds a quote, a line feed or the separator, unless all are to be
// quoted. Inner quotes are doubled: a "b" becomes "a ""b""". The sample's first list, which has a
// comma, is quoted in a comma-separated file but not in one with semicolons.
std::string Field(const std::string& text, char separator, bool quoteAll) {
    const bool quote =
        quoteAll || text.find_first_of(std::string("\"\n") + separator) != std::string::npos;
    if (!quote)
        return text;
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

// Ampersands are replaced in the same single pass as the rest, so the & of an entity just written
// is not escaped again.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text)
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '"' ? "&quot;" : std::string(1, c);
    return out;
}

} // namespace

std::string MakeDelimited(const std::vector<Record>& records, TextEncoding encoding,
                          DelimitedStyle style) {
    const std::string sep(1, style.separator);
    std::string out;
    const auto line = [&](const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            out += (i ? sep : "") + Field(fields[i], style.separator, style.quoteAll);
        out += "\r\n";
    };
    // The header must have as many columns as the rows below, so both depend on checkDigits.
    if (style.header)
        line(style.checkDigits
                 ? std::vector<std::string>{"Код", "КЧ", "Наименование", "Перечень предприятий"}
                 : std::vector<std::string>{"Код", "Наименование", "Перечень предприятий"});
    for (const auto& r : records) {
        if (style.checkDigits)
            line({r.code, std::string(1, CheckDigit(r.code)), r.name, r.enterprises});
        else
            line({r.code, r.name, r.enterprises});
    }
    return Encode(out, encoding);
}

namespace {

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "ё" is two bytes and counts
// as one. Column widths need this, since byte counts would make Cyrillic text look twice as wide.
std::size_t Characters(const std::string& utf8) {
    std::size_t n = 0;
    for (const char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// Words of `text` in lines of at most `width` characters.
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
    // Lines break at blanks only, so a word longer than the width stands whole on a line of its
    // own. Empty text gives no lines at all.
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    // The bound includes the text's size so that the last word is taken too; its end is then the
    // size, and the next start, one past it, ends the loop.
    while (start <= text.size()) {
        auto end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && Characters(line) + 1 + Characters(word) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace

std::string MakePublished(const std::vector<Record>& records, TextEncoding encoding) {
    // Column 9 is a five-digit code, a blank, the check digit and two blanks. The lists start at 9
    // + 48 + 2 = 59, leaving at least two blanks after the widest wrapped name.
    constexpr std::size_t kNameColumn = 9, kNameWidth = 48,
                          kListColumn = kNameColumn + kNameWidth + 2;
    std::string out;
    for (const auto& r : records) {
        const auto names = Wrapped(r.name, kNameWidth);
        const auto lists = Wrapped(r.enterprises, 40);
        // The longer of the two columns sets the number of lines; a record without a list takes
        // only its name's lines, and one with neither name nor list writes nothing.
        for (std::size_t i = 0; i < std::max(names.size(), lists.size()); ++i) {
            std::string line =
                i == 0 ? r.code + " " + CheckDigit(r.code) + "  " : std::string(kNameColumn, ' ');
            if (i < names.size())
                line += names[i];
            // Padding is counted in characters: after a 20-character name the line is 29 long and
            // gets 30 blanks. The subtraction is unsigned, so the line must not be longer than 59
            // characters here.
            if (i < lists.size())
                line += std::string(kListColumn - Characters(line), ' ') + lists[i];
            out += line + "\n";
        }
    }
    return Encode(out, encoding);
}

std::string MakeHtml(const std::vector<Record>& records, TextEncoding encoding, bool meta) {
    std::string out = "<!DOCTYPE html>\n<html><head>\n";
    // The charset named here has to match the encoding applied to the whole page at the end.
    if (meta)
        out += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" +
               std::string(encoding == TextEncoding::Windows1251 ? "windows-1251"
                           : encoding == TextEncoding::Cp866     ? "cp866"
                           : encoding == TextEncoding::Koi8r     ? "koi8-r"
                                                                 : "utf-8") +
               "\">\n";
    // The menu table before the real one holds a five-digit number that is not a record's code, so
    // a reader has to choose the right table.
    out += "<title>Классификатор</title></head><body>\n"
           "<table><tr><td>меню</td><td>12345</td></tr></table>\n"
           "<table border=\"1\">\n<tr><th>Код</th><th>Наименование</th><th>Перечень "
           "предприятий</th></tr>\n";
    for (const auto& r : records)
        out += "<tr><td>" + r.code + "</td><td>" + Escaped(r.name) + "</td><td>" +
               Escaped(r.enterprises) + "</td></tr>\n";
    out += "</table>\n</body></html>\n";
    return Encode(out, encoding);
}

std::string MakeDbf(const std::vector<Record>& records, TextEncoding encoding,
                    unsigned char languageDriver, const std::vector<Record>& deleted) {
    static std::atomic<int> serial{0};
    // The process id and the serial keep parallel test processes, and calls within one process,
    // from writing to the same file.
    const auto path =
        std::filesystem::temp_directory_path() /
        ("okonh-fixture-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".dbf");
    DBFHandle dbf = DBFCreate(path.c_str());
    if (dbf == nullptr)
        throw std::runtime_error("fixture DBF cannot be created");
    // Widths are in bytes, so 120 holds 120 Cyrillic letters in a one-byte code page but only 60
    // in UTF-8. Longer values are cut by shapelib.
    DBFAddField(dbf, "KOD", FTString, 5, 0);
    DBFAddField(dbf, "NAIM", FTString, 120, 0);
    DBFAddField(dbf, "PRED", FTString, 250, 0);
    int row = 0;
    const auto add = [&](const Record& r) {
        DBFWriteStringAttribute(dbf, row, 0, r.code.c_str());
        DBFWriteStringAttribute(dbf, row, 1, Encode(r.name, encoding).c_str());
        if (r.enterprises.empty())
            DBFWriteNULLAttribute(dbf, row, 2);
        else
            DBFWriteStringAttribute(dbf, row, 2, Encode(r.enterprises, encoding).c_str());
        ++row;
    };
    // Deleted records come first in the file, so the live ones do not begin at row 0. The mark
    // goes to row - 1 because add has already moved on.
    for (const auto& r : deleted) {
        add(r);
        DBFMarkRecordDeleted(dbf, row - 1, 1);
    }
    for (const auto& r : records)
        add(r);
    // Closing writes out the last record and the header, so it must come before the file is read
    // back.
    DBFClose(dbf);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    std::filesystem::remove(path);
    // Removing a file that does not exist is no error, so this holds whether or not a .cpg was
    // written beside the table.
    std::filesystem::remove(std::filesystem::path(path).replace_extension(".cpg"));
    std::string bytes = buffer.str();
    // The fixed DBF header is 32 bytes; a shorter result would leave no byte 29, the language
    // driver, to set below.
    if (bytes.size() < 32)
        throw std::runtime_error("fixture DBF not written");
    bytes[29] = static_cast<char>(languageDriver);
    return bytes;
}

namespace {

// Overwrites four bytes already in the string. The value 0x01020304 goes in as 01 02 03 04 when
// big-endian and as 04 03 02 01 otherwise.
void PutLong(std::string& out, std::size_t at, std::uint32_t value, bool bigEndian) {
    for (std::size_t i = 0; i < 4; ++i)
        out[at + (bigEndian ? 3 - i : i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

} // namespace

// Builds the memo file first, noting the block each list starts at, then writes those block
// numbers into the table. The blocks run parallel to the records, one entry each.
MemoTable MakeDbfWithMemo(const std::vector<Record>& records, TextEncoding encoding,
                          unsigned char languageDriver, MemoKind kind) {
    const bool fox = kind == MemoKind::FoxPro;
    const std::size_t blockSize = fox ? 64 : kind == MemoKind::DBase4 ? 1024 : 512;
    std::string memo(512, '\0');
    std::vector<std::uint32_t> blocks;
    for (const auto& r : records) {
        if (r.enterprises.empty()) {
            // Block 0 belongs to the memo file's header, so 0 can stand for a record without a
            // list.
            blocks.push_back(0);
            continue;
        }
        // A text must start on a block boundary because the table refers to it by block number.
        // After the 512-byte header the first text is at block 8 in FoxPro (512 / 64) and, once
        // padded to 1024, at block 1 in dBase IV.
        if (memo.size() % blockSize != 0)
            memo.resize(memo.size() + blockSize - memo.size() % blockSize, '\0');
        blocks.push_back(static_cast<std::uint32_t>(memo.size() / blockSize));
        const std::string text = Encode(r.enterprises, encoding);
        std::string block(8, '\0');
        if (fox) {
            PutLong(block, 0, 1, true);
            // FoxPro's length counts the text alone and is big-endian; dBase IV's below is
            // little-endian and includes the 8-byte block header.
            PutLong(block, 4, static_cast<std::uint32_t>(text.size()), true);
            memo += block + text;
        } else if (kind == MemoKind::DBase4) {
            // The explicit length of 4 is needed because the literal holds a zero byte, which
            // would otherwise end the string.
            block = std::string("\xFF\xFF\x08\x00", 4) + std::string(4, '\0');
            PutLong(block, 4, static_cast<std::uint32_t>(text.size() + 8), false);
            memo += block + text;
        } else {
            memo += text + "\x1A\x1A";
        }
    }
    if (memo.size() % blockSize != 0)
        memo.resize(memo.size() + blockSize - memo.size() % blockSize, '\0');
    // The header starts with the number of the next free block, which is why the file is padded
    // first. A single 100-byte FoxPro text ends at 512 + 8 + 100 = 620, padded to 640, so the next
    // free block is 10.
    PutLong(memo, 0, static_cast<std::uint32_t>(memo.size() / blockSize), fox);
    if (fox) {
        // FoxPro keeps its block size high byte first, dBase IV low byte first; dBase III has none
        // written, its blocks being 512 bytes.
        memo[6] = static_cast<char>(blockSize >> 8);
        memo[7] = static_cast<char>(blockSize & 0xFF);
    } else if (kind == MemoKind::DBase4) {
        memo[20] = static_cast<char>(blockSize & 0xFF);
        memo[21] = static_cast<char>(blockSize >> 8);
    }

    static std::atomic<int> serial{0};
    // The prefix differs from MakeDbf's, as the two functions count their serials separately and
    // could otherwise arrive at the same name.
    const auto path = std::filesystem::temp_directory_path() /
                      ("okonh-memo-fixture-" + std::to_string(::getpid()) + "-" +
                       std::to_string(serial++) + ".dbf");
    DBFHandle dbf = DBFCreate(path.c_str());
    if (dbf == nullptr)
        throw std::runtime_error("fixture DBF cannot be created");
    DBFAddField(dbf, "KOD", FTString, 5, 0);
    DBFAddField(dbf, "NAIM", FTString, 120, 0);
    DBFAddNativeFieldType(dbf, "PRED", 'M', 10, 0);
    for (std::size_t row = 0; row < records.size(); ++row) {
        const int r = static_cast<int>(row);
        DBFWriteStringAttribute(dbf, r, 0, records[row].code.c_str());
        DBFWriteStringAttribute(dbf, r, 1, Encode(records[row].name, encoding).c_str());
        const std::string number = blocks[row] == 0 ? "" : std::to_string(blocks[row]);
        // The block number is right-aligned in the field's ten characters, block 8 being nine
        // blanks and "8"; no list leaves it all blank. Ten digits are enough for any 32-bit
        // number.
        DBFWriteStringAttribute(dbf, r, 2, (std::string(10 - number.size(), ' ') + number).c_str());
    }
    DBFClose(dbf);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    std::filesystem::remove(path);
    std::filesystem::remove(std::filesystem::path(path).replace_extension(".cpg"));
    std::string bytes = buffer.str();
    if (bytes.size() < 32)
        throw std::runtime_error("fixture DBF not written");
    // The first byte tells the table's version and kind of memo, so it must agree with the layout
    // chosen above for the memo file.
    bytes[0] = static_cast<char>(fox ? 0xF5 : kind == MemoKind::DBase4 ? 0x8B : 0x83);
    bytes[29] = static_cast<char>(languageDriver);
    return {bytes, memo};
}

} // namespace okonh::readers::fixtures
