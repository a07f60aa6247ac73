// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Formats.h"
#include "Grid.h"
#include "okonh/Encoding.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <shapefil.h>

namespace okonh::readers::detail {
namespace {

// shapelib reads through file hooks; these serve the bytes already in memory, so the reader
// never touches the file system. The hooks take no user data: the bytes come per thread.
struct MemoryFile {
    std::string_view bytes;
    SAOffset at = 0;
};

thread_local std::string_view tCurrent;

SAFile Open(const char* name, const char* access) {
    const std::string_view n(name);
    // Only the table itself: a code-page side file (.cpg) or a memo file is not there.
    if (std::strpbrk(access, "wa+") != nullptr || n.size() < 4 ||
        (n.substr(n.size() - 4) != ".dbf" && n.substr(n.size() - 4) != ".DBF"))
        return nullptr;
    return reinterpret_cast<SAFile>(new MemoryFile{tCurrent, 0});
}

MemoryFile& File(SAFile file) {
    return *reinterpret_cast<MemoryFile*>(file);
}

SAOffset Read(void* into, SAOffset size, SAOffset count, SAFile file) {
    MemoryFile& f = File(file);
    if (size == 0 || f.at >= f.bytes.size())
        return 0;
    const SAOffset items = std::min<SAOffset>(count, (f.bytes.size() - f.at) / size);
    std::memcpy(into, f.bytes.data() + f.at, items * size);
    f.at += items * size;
    return items;
}

SAOffset Write(void*, SAOffset, SAOffset, SAFile) {
    return 0;
}

SAOffset Seek(SAFile file, SAOffset offset, int whence) {
    MemoryFile& f = File(file);
    const SAOffset base = whence == SEEK_CUR ? f.at : whence == SEEK_END ? f.bytes.size() : 0;
    if (offset > f.bytes.size() || base + offset > f.bytes.size())
        return static_cast<SAOffset>(-1);
    f.at = base + offset;
    return 0;
}

SAOffset Tell(SAFile file) {
    return File(file).at;
}

int Flush(SAFile) {
    return 0;
}

int Close(SAFile file) {
    delete reinterpret_cast<MemoryFile*>(file);
    return 0;
}

int Remove(const char*) {
    return -1;
}

void Error(const char*) {}

double Atof(const char* text) {
    return std::strtod(text, nullptr);
}

unsigned Word(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// Why the bytes are not a dBase table, or empty when they are one.
std::string DbfFault(std::string_view bytes) {
    static constexpr unsigned char kVersions[] = {0x03, 0x04, 0x05, 0x30, 0x31, 0x43, 0x63,
                                                  0x83, 0x8B, 0x8E, 0xCB, 0xF5, 0xFB};
    if (bytes.size() < 65)
        return "too short for a dBase table";
    const auto version = static_cast<unsigned char>(bytes[0]);
    if (std::find(std::begin(kVersions), std::end(kVersions), version) == std::end(kVersions))
        return "no dBase version byte";
    const auto month = static_cast<unsigned char>(bytes[2]);
    const auto day = static_cast<unsigned char>(bytes[3]);
    if (month > 12 || day > 31)
        return "no date of last change in the header";
    const unsigned headerSize = Word(bytes, 8);
    const unsigned recordSize = Word(bytes, 10);
    if (headerSize < 65 || headerSize > bytes.size() || recordSize < 2)
        return "header size out of range";
    unsigned fields = 0;
    unsigned widths = 1; // the deletion mark
    std::size_t at = 32;
    for (; at + 32 <= headerSize && bytes[at] != '\x0D'; at += 32) {
        ++fields;
        widths += static_cast<unsigned char>(bytes[at + 16]);
    }
    if (fields == 0 || at >= headerSize || bytes[at] != '\x0D')
        return "the field list does not end where the header says";
    if (widths != recordSize)
        return "the fields' widths do not add up to the record size";
    return {};
}

struct Closer {
    void operator()(DBFHandle h) const { DBFClose(h); }
};

} // namespace

bool LooksLikeDbf(std::string_view bytes) {
    return DbfFault(bytes).empty();
}

void ReadDbf(std::string_view bytes, const ReadOptions& options, ReadResult& result) {
    if (const std::string fault = DbfFault(bytes); !fault.empty())
        throw ReadError("not a dBase (DBF) table: " + fault);
    SAHooks hooks{};
    hooks.FOpen = Open;
    hooks.FRead = Read;
    hooks.FWrite = Write;
    hooks.FSeek = Seek;
    hooks.FTell = Tell;
    hooks.FFlush = Flush;
    hooks.FClose = Close;
    hooks.Remove = Remove;
    hooks.Error = Error;
    hooks.Atof = Atof;
    tCurrent = bytes;
    std::unique_ptr<std::remove_pointer_t<DBFHandle>, Closer> dbf(
        DBFOpenLL("table.dbf", "rb", &hooks));
    tCurrent = {};
    if (!dbf)
        throw ReadError("the dBase (DBF) table cannot be read");

    const int fieldCount = DBFGetFieldCount(dbf.get());
    const unsigned headerSize = Word(bytes, 8);
    const unsigned recordSize = Word(bytes, 10);
    // A table cut short holds fewer records than its header counts.
    const auto available =
        static_cast<int>(std::min<std::size_t>((bytes.size() - headerSize) / recordSize, 1u << 30));
    const int recordCount = std::min(DBFGetRecordCount(dbf.get()), available);
    CheckBound(static_cast<std::size_t>(std::max(recordCount, 0)) *
                   static_cast<std::size_t>(std::max(fieldCount, 0)),
               kMostFields, "fields");

    std::vector<std::string> names;
    std::vector<bool> text;
    for (int i = 0; i < fieldCount; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(dbf.get(), i, name, &width, &decimals);
        names.emplace_back(name);
        // Memo fields hold block numbers of a file that is not here. shapelib calls them
        // FTString: only the field's own letter tells them.
        text.push_back(DBFGetNativeFieldType(dbf.get(), i) != 'M');
    }

    // The code page: stated by the language-driver byte, given, or told from the texts.
    TextEncoding encoding = options.encoding;
    if (encoding == TextEncoding::Auto) {
        switch (static_cast<unsigned char>(bytes[29])) {
        case 0x26: // Russian MS-DOS
        case 0x65: // Russian MS-DOS, CP866
            encoding = TextEncoding::Cp866;
            break;
        case 0xC9: // Russian Windows
            encoding = TextEncoding::Windows1251;
            break;
        default:
            break;
        }
    }
    std::vector<std::vector<std::string>> raw;
    std::vector<int> rowNumbers;
    std::string allText;
    for (int r = 0; r < recordCount; ++r) {
        if (DBFIsRecordDeleted(dbf.get(), r))
            continue;
        std::vector<std::string> cells;
        for (int i = 0; i < fieldCount; ++i) {
            const char* value = text[static_cast<std::size_t>(i)]
                                    ? DBFReadStringAttribute(dbf.get(), r, i)
                                    : nullptr;
            cells.emplace_back(value == nullptr ? "" : value);
            allText += cells.back();
            allText += '\n';
        }
        raw.push_back(std::move(cells));
        rowNumbers.push_back(r + 1);
    }
    if (encoding != TextEncoding::Auto && options.encoding == TextEncoding::Auto)
        CheckStatedEncoding(allText, encoding, "the table's header");
    if (encoding == TextEncoding::Auto) {
        try {
            encoding = DetectEncoding(allText);
        } catch (const ReadError& e) {
            throw ReadError(std::string(e.what()) +
                            " (the table's header does not state its code page)");
        }
    }
    result.encoding = encoding;
    if (encoding == TextEncoding::Utf8)
        for (std::size_t k = 0; k < raw.size(); ++k)
            for (const auto& cell : raw[k])
                if (FirstMalformedUtf8(cell) != std::string_view::npos)
                    throw ReadError(
                        "not well-formed UTF-8 in record " + std::to_string(rowNumbers[k]) +
                        "; name the table's own encoding with the encoding option, or leave it "
                        "out to have it told");

    std::vector<std::string> header;
    for (const auto& name : names) {
        std::string converted;
        ToCp1251(name, encoding, converted);
        header.push_back(converted);
    }
    // A list of enterprises kept in a memo field would otherwise go missing without a word.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!text[i])
            result.problems.push_back(
                {0, "the memo field " + Cp1251ToUtf8(header[i]) +
                        " is not read: its texts stand in a separate file (.dbt or .fpt); if it "
                        "holds names or lists of enterprises, save the table as CSV"});
    std::vector<Row> rows;
    for (std::size_t k = 0; k < raw.size(); ++k) {
        Row row;
        row.line = static_cast<std::size_t>(rowNumbers[k]);
        for (const auto& cell : raw[k]) {
            std::string converted;
            if (!ToCp1251(cell, encoding, converted))
                row.lossy = true;
            row.cells.push_back(std::move(converted));
        }
        rows.push_back(std::move(row));
    }
    ReadRows(rows, header, options, result);
}

} // namespace okonh::readers::detail
