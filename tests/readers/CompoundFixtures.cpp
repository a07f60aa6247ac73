// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Old Office files (XLS, DOC) written record by record into a compound file with libgsf's
// writer: only what a reader needs, so each fixture shows the structure it tests.
#include "DocumentFixtures.h"

#include <cstring>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>
#include <mutex>
#include <stdexcept>

namespace okonh::readers::fixtures {
namespace {

// Low byte first, the order both file formats use: 0x0600 is written as 00 06. Bits above the
// sixteenth are dropped without notice, so callers must pass values that fit.
void Put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
// The low half goes first, so 0x00012345 becomes 45 23 01 00.
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Decodes UTF-8 sequences of one to three bytes into one UTF-16 unit each, so the fixture texts
// must stay within U+FFFF. For example "К" is D0 9A: 0x10 << 6 | 0x1A gives 0x041A.
std::u16string Utf16(const std::string& utf8) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        char32_t cp = b;
        std::size_t length = 1;
        if (b >= 0xE0)
            cp = b & 0x0F, length = 3;
        else if (b >= 0xC0)
            cp = b & 0x1F, length = 2;
        // The second condition keeps a sequence cut off by the end of the string from being read
        // past it.
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        out += static_cast<char16_t>(cp);
    }
    return out;
}

void PutUtf16(std::string& out, const std::u16string& text) {
    for (const char16_t c : text)
        Put16(out, c);
}

// A record is its type, the length of its data and the data. The length leaves out the four header
// bytes, and having 16 bits, it limits what one record can carry.
void PutRecord(std::string& out, unsigned type, const std::string& data) {
    Put16(out, type);
    Put16(out, static_cast<unsigned>(data.size()));
    out += data;
}

} // namespace

// Returns the finished file as bytes. Each pair is a stream's name and content, and the streams
// are added in the order given.
std::string MakeCompoundFile(const std::vector<std::pair<std::string, std::string>>& streams) {
    static std::once_flag initialised;
    // Several tests may build fixtures in one process; call_once runs the library's set-up a
    // single time, even with threads.
    std::call_once(initialised, gsf_init);
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* file = gsf_outfile_msole_new(memory);
    if (file == nullptr)
        throw std::runtime_error("fixture compound file cannot be made");
    for (const auto& [name, bytes] : streams) {
        GsfOutput* child = gsf_outfile_new_child(file, name.c_str(), FALSE);
        gsf_output_write(child, bytes.size(), reinterpret_cast<const guint8*>(bytes.data()));
        // A child is closed and released before the next one is opened and before the container
        // itself is closed.
        gsf_output_close(child);
        g_object_unref(child);
    }
    // The container writes its directory and block tables on closing, so the memory holds a
    // complete file only after this call.
    gsf_output_close(GSF_OUTPUT(file));
    g_object_unref(file);
    const auto size = static_cast<std::size_t>(gsf_output_size(memory));
    // The bytes belong to the memory output, so they are copied out before its last reference is
    // dropped.
    std::string out(
        reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory))),
        size);
    g_object_unref(memory);
    return out;
}

// Lays the sheet out as logical rows of text first, then turns them into cell records while
// collecting their texts. The globals stand first in the stream but are built after the cells,
// because they carry those texts, and the sheet's offset is known only once they are complete.
std::string MakeXls(const std::vector<Record>& records, WorkbookStyle style) {
    // Rows of the one sheet: a header, then the records; texts go to the shared strings.
    struct Cell {
        std::string text;
        bool number = false;
    };
    std::vector<std::vector<Cell>> rows;
    rows.push_back({{"Код"}, {"Наименование прежнее"}, {"Наименование"}, {"Перечень предприятий"}});
    struct Merge {
        unsigned firstRow, lastRow, column;
    };
    std::vector<Merge> merges;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& r = records[i];
        std::string list = r.enterprises, second;
        const auto comma = list.find(", ");
        // Only the first record is split, and only if its list has a ", ". "A, B" becomes "A," in
        // the record's row and "B" in the row below; the comma stays with the first part and the
        // blank is dropped.
        if (style.mergedList && i == 0 && comma != std::string::npos) {
            second = list.substr(comma + 2);
            list = list.substr(0, comma + 1);
        }
        // Taken before the row is added, so it is the index that row will get: 1 for the first
        // record, as the header is row 0.
        const auto row = static_cast<unsigned>(rows.size());
        rows.push_back({{r.code, style.codesAsNumbers},
                        {"устаревшее название " + std::to_string(i)},
                        {r.name},
                        {list}});
        if (!second.empty()) {
            // The first three columns span both rows while the list column does not, so the second
            // row has text in the list column alone.
            for (unsigned c : {0u, 1u, 2u})
                merges.push_back({row, row + 1, c});
            rows.push_back({{}, {}, {}, {second}});
        }
    }
    if (style.notesUnder) {
        // Two rows of empty cells part the notes from the data. Empty cells get no record below,
        // so these rows exist only as a gap in the row numbers.
        rows.emplace_back(4);
        rows.emplace_back(4);
        rows.push_back({{}, {}, {kNoteUnder}});
        rows.push_back({{}, {}, {}, {}, {kSignatureUnder}});
    }
    // Without the hidden column, the logical column of old names is not written.
    const auto physical = [&](std::size_t c) {
        // With the hidden column the numbers stay as they are; without it 0, 2, 3 and 4 become 0,
        // 1, 2 and 3. Column 1 has no place then and would fall onto column 0, so callers must
        // skip it first.
        return static_cast<unsigned>(style.hiddenColumn ? c : c == 0 ? 0 : c - 1);
    };
    std::vector<std::string> strings;
    std::string cells;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const Cell& cell = rows[r][c];
            if (cell.text.empty() || (c == 1 && !style.hiddenColumn))
                continue;
            const unsigned column = physical(c);
            std::string data;
            Put16(data, static_cast<unsigned>(r));
            Put16(data, column);
            Put16(data, 0);
            if (cell.number) {
                // As a number a code loses its leading zeros: "01110" is stored as 1110. A text
                // that does not start with a number makes std::stod throw.
                double value = std::stod(cell.text);
                char raw[8];
                // Copies the double in the machine's own byte order, which on a little-endian
                // machine is the order Put16 and Put32 write.
                std::memcpy(raw, &value, 8);
                data.append(raw, 8);
                PutRecord(cells, 0x0203, data);
            } else {
                // The cell holds only the index its text is about to get in the list, so the index
                // must be written before the push_back. Equal texts are not shared; each cell adds
                // its own entry.
                Put32(data, static_cast<std::uint32_t>(strings.size()));
                strings.push_back(cell.text);
                PutRecord(cells, 0x00FD, data);
            }
        }
    std::string merged;
    std::size_t mergeCount = 0;
    // Must count by the same rule as the loop below skips, as the number stands ahead of the
    // ranges. One split record gives three ranges with the hidden column and two without.
    for (const auto& m : merges)
        mergeCount += m.column != 1 || style.hiddenColumn ? 1 : 0;
    Put16(merged, static_cast<unsigned>(mergeCount));
    for (const auto& m : merges) {
        if (m.column == 1 && !style.hiddenColumn)
            continue;
        Put16(merged, m.firstRow);
        Put16(merged, m.lastRow);
        // First and last column are the same: cells are merged downwards only.
        Put16(merged, physical(m.column));
        Put16(merged, physical(m.column));
    }

    std::string bof;
    Put16(bof, 0x0600);
    Put16(bof, 0x0005);
    Put16(bof, 0x0DBB);
    Put16(bof, 0x07CC);
    Put32(bof, 0);
    Put32(bof, 6);
    std::string sheetBof = bof;
    // Changes the low byte of the second field from 0x05 to 0x10, the only difference between the
    // opening record of the sheet and that of the globals.
    sheetBof[2] = 0x10;

    // The shared strings, split into CONTINUE records between strings.
    std::vector<std::string> sst(1);
    // Both counts are the same because every text cell added an entry of its own.
    Put32(sst[0], static_cast<std::uint32_t>(strings.size()));
    Put32(sst[0], static_cast<std::uint32_t>(strings.size()));
    for (const auto& s : strings) {
        std::string one;
        const std::u16string text = Utf16(s);
        // The length counts UTF-16 units, not bytes: "Код" is written as 3 and followed by six
        // bytes of text.
        Put16(one, static_cast<unsigned>(text.size()));
        one += '\x01';
        PutUtf16(one, text);
        // A record's data may not exceed 8224 bytes, so a string that would cross the limit moves
        // whole into a new record. A single string must therefore fit by itself: 3 bytes and two
        // per unit, at most 4110 units.
        if (sst.back().size() + one.size() > 8224)
            sst.emplace_back();
        sst.back() += one;
    }

    const std::string name = "ОКОНХ";
    // The record's size depends on the name alone, not on the offset. This lets the same function
    // make both the placeholder and the final data.
    const auto boundSheet = [&](std::uint32_t offset) {
        std::string data;
        Put32(data, offset);
        data += '\0';
        data += '\0';
        const std::u16string text = Utf16(name);
        data += static_cast<char>(text.size());
        data += '\x01';
        PutUtf16(data, text);
        return data;
    };
    std::string xf(20, '\0');
    std::string globals;
    PutRecord(globals, 0x0809, bof);
    std::string codePage;
    Put16(codePage, 1200);
    PutRecord(globals, 0x0042, codePage);
    for (int k = 0; k < 16; ++k)
        PutRecord(globals, 0x00E0, xf);
    // Remembers where the record starts, because its offset is written as 0 now and filled in
    // later.
    const std::size_t boundAt = globals.size();
    PutRecord(globals, 0x0085, boundSheet(0));
    PutRecord(globals, 0x00FC, sst[0]);
    for (std::size_t k = 1; k < sst.size(); ++k)
        PutRecord(globals, 0x003C, sst[k]);
    PutRecord(globals, 0x000A, "");
    // The sheet's offset, now that the globals' size is known.
    std::string fixed = boundSheet(static_cast<std::uint32_t>(globals.size()));
    // Skips the four header bytes and replaces only the data. The new data is as long as the old,
    // so nothing moves and globals.size() remains the place where the sheet begins.
    globals.replace(boundAt + 4, fixed.size(), fixed);

    std::string sheet;
    PutRecord(sheet, 0x0809, sheetBof);
    if (style.hiddenColumn) {
        std::string info;
        // First and last column of the range, both 1: only the column of old names is hidden.
        Put16(info, 1);
        Put16(info, 1);
        Put16(info, 0);
        Put16(info, 0);
        Put16(info, 1); // hidden
        Put16(info, 0);
        PutRecord(sheet, 0x007D, info);
    }
    std::string dimension;
    Put32(dimension, 0);
    // One past the last row, header included; the column count below follows the same rule.
    Put32(dimension, static_cast<std::uint32_t>(rows.size()));
    Put16(dimension, 0);
    Put16(dimension, style.hiddenColumn ? 4 : 3);
    Put16(dimension, 0);
    PutRecord(sheet, 0x0200, dimension);
    // The cells were collected row by row and left to right, so they can go in as they are.
    sheet += cells;
    if (!merges.empty())
        PutRecord(sheet, 0x00E5, merged);
    PutRecord(sheet, 0x000A, "");
    // The sheet must follow the globals directly, or the offset written above would point
    // elsewhere.
    return MakeCompoundFile({{"Workbook", globals + sheet}});
}

// The older kind of workbook: texts sit in the cells themselves as Windows-1251 bytes, with no
// shared strings, and codes are packed integers. It always has three columns and one row per
// record.
std::string MakeXls5(const std::vector<Record>& records) {
    std::string bof;
    Put16(bof, 0x0500);
    Put16(bof, 0x0005);
    Put16(bof, 0x0DBB);
    Put16(bof, 0x07CC);
    std::string sheetBof = bof;
    sheetBof[2] = 0x10;
    const auto label = [](std::string& out, unsigned row, unsigned column,
                          const std::string& utf8) {
        const std::string bytes = Encode(utf8, TextEncoding::Windows1251);
        std::string data;
        Put16(data, row);
        Put16(data, column);
        Put16(data, 0);
        // Windows-1251 takes one byte for each character, so the byte count is also the text's
        // length.
        Put16(data, static_cast<unsigned>(bytes.size()));
        PutRecord(out, 0x0204, data + bytes);
    };
    std::string sheet;
    PutRecord(sheet, 0x0809, sheetBof);
    label(sheet, 0, 0, "Код");
    label(sheet, 0, 1, "Наименование");
    label(sheet, 0, 2, "Перечень предприятий");
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto row = static_cast<unsigned>(i + 1);
        // The code as an RK number, an integer shifted left by two with its flag.
        std::string rk;
        Put16(rk, row);
        Put16(rk, 0);
        Put16(rk, 0);
        // Code 11110 becomes 44440 | 2 = 44442. The shift leaves 30 bits for a signed number, and
        // std::stoul throws when the code does not start with a number.
        Put32(rk, static_cast<std::uint32_t>(std::stoul(records[i].code)) << 2 | 2);
        PutRecord(sheet, 0x027E, rk);
        label(sheet, row, 1, records[i].name);
        // An empty list gets no cell at all, not a cell with empty text.
        if (!records[i].enterprises.empty())
            label(sheet, row, 2, records[i].enterprises);
    }
    PutRecord(sheet, 0x000A, "");

    const std::string name = Encode("Лист1", TextEncoding::Windows1251);
    const auto boundSheet = [&](std::uint32_t offset) {
        std::string data;
        Put32(data, offset);
        data += '\0';
        data += '\0';
        data += static_cast<char>(name.size());
        return data + name;
    };
    std::string globals;
    PutRecord(globals, 0x0809, bof);
    std::string codePage;
    Put16(codePage, 1251);
    PutRecord(globals, 0x0042, codePage);
    const std::size_t boundAt = globals.size();
    PutRecord(globals, 0x0085, boundSheet(0));
    PutRecord(globals, 0x000A, "");
    const std::string fixed = boundSheet(static_cast<std::uint32_t>(globals.size()));
    // Same order as in MakeXls: the offset is filled in once the globals are complete, 4 bytes
    // into the record and without changing its length.
    globals.replace(boundAt + 4, fixed.size(), fixed);
    return MakeCompoundFile({{"Book", globals + sheet}});
}

namespace {

// One paragraph of a Word document's main text, its mark included.
struct WordParagraph {
    std::u16string text;
    enum Kind { Normal, InTable, RowEnd } kind = Normal;
    std::vector<std::pair<unsigned, unsigned>> merges; // of a row end: (cell, 1 continues/3 starts)
};

WordParagraph Para(std::u16string text, WordParagraph::Kind kind = WordParagraph::Normal,
                   std::vector<std::pair<unsigned, unsigned>> merges = {}) {
    WordParagraph p;
    p.text = std::move(text);
    p.kind = kind;
    p.merges = std::move(merges);
    return p;
}

// Gives a paragraph's properties with their length in front. Beyond the two style bytes, any table
// paragraph gets one flag, a row end a second one and five bytes for each merged cell.
std::string Papx(const WordParagraph& p) {
    std::string grpprl;
    Put16(grpprl, 0); // style
    if (p.kind != WordParagraph::Normal) {
        Put16(grpprl, 0x2416);
        grpprl += '\x01';
    }
    if (p.kind == WordParagraph::RowEnd) {
        Put16(grpprl, 0x2417);
        grpprl += '\x01';
        for (const auto& [cell, kind] : p.merges) {
            Put16(grpprl, 0xD62B);
            grpprl += '\x02';
            grpprl += static_cast<char>(cell);
            grpprl += static_cast<char>(kind);
        }
    }
    std::string out;
    // The length is counted in 16-bit words and has two forms, so that the whole is even in size.
    // A cell paragraph has 5 bytes, giving 03 and the 5 bytes; a plain one has 2, giving 00 01 and
    // the 2 bytes.
    if (grpprl.size() % 2 == 1) {
        out += static_cast<char>((grpprl.size() + 1) / 2);
    } else {
        out += '\0';
        out += static_cast<char>(grpprl.size() / 2);
    }
    return out + grpprl;
}

} // namespace

// Lists the paragraphs first and then places them: text at fixed offsets, property pages behind
// it, the tables that point to both in a second stream, and the header last, when all sizes are
// known.
std::string MakeDoc(const std::vector<Record>& records, DocStyle style) {
    std::vector<WordParagraph> paragraphs;
    paragraphs.push_back(Para(Utf16("Классификатор, пробная выборка\r")));
    // Covers the title alone if there are no records; otherwise it is moved to the end of the
    // first record below.
    std::size_t eightBitParagraphs = 1;
    const auto row = [&](const std::vector<std::string>& cells,
                         std::vector<std::pair<unsigned, unsigned>> merges = {}) {
        for (const auto& cell : cells) {
            // A cell of two paragraphs: the first ends with a paragraph mark in the table.
            const auto comma = cell.find(", ");
            // The size is in UTF-8 bytes, so 60 is about 30 Cyrillic letters. Shorter cells stay
            // in one paragraph even with a ", " in them.
            if (comma != std::string::npos && cell.size() > 60) {
                paragraphs.push_back(
                    Para(Utf16(cell.substr(0, comma + 1) + "\r"), WordParagraph::InTable));
                paragraphs.push_back(
                    Para(Utf16(cell.substr(comma + 2) + "\x07"), WordParagraph::InTable));
            } else {
                paragraphs.push_back(Para(Utf16(cell + "\x07"), WordParagraph::InTable));
            }
        }
        // Each row closes with a paragraph of its own, which also carries the row's merged cells.
        paragraphs.push_back(Para(u"\x07", WordParagraph::RowEnd, std::move(merges)));
    };
    if (style.table)
        row({"Код", "Наименование", "Перечень предприятий"});
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        if (!style.table) {
            paragraphs.push_back(Para(Utf16(r.code + "\t" + r.name + "\t" + r.enterprises + "\r")));
        } else if (style.mergedList && i == 0 && r.enterprises.find(", ") != std::string::npos) {
            const auto comma = r.enterprises.find(", ");
            // The first two cells start a merge in this row and continue it in the next, whose own
            // first two cells are empty.
            row({r.code, r.name, r.enterprises.substr(0, comma + 1)}, {{0, 3}, {1, 3}});
            row({"", "", r.enterprises.substr(comma + 2)}, {{0, 1}, {1, 1}});
        } else {
            row({r.code, r.name, r.enterprises});
        }
        // Puts the title, any header and the whole first record, both rows of it if split, into
        // the 8-bit piece.
        if (i == 0)
            eightBitParagraphs = paragraphs.size();
    }
    if (style.table && style.notesUnder) {
        row({"", "", ""});
        row({"", "", ""});
        row({"", kNoteUnder, ""});
        row({"", "", kSignatureUnder});
    }
    // Follows the table, so the text does not end with a row. It also comes after the 8-bit count
    // was taken, so the UTF-16 piece always has at least this paragraph.
    paragraphs.push_back(Para(u"\r"));
    if (!style.eightBit)
        eightBitParagraphs = 0;

    // The text: an 8-bit piece (Windows-1251, as the FIB's Russian language says), then UTF-16.
    constexpr std::uint32_t kTextAt = 0x400;
    std::string narrow, wide;
    std::vector<std::uint32_t> starts; // each paragraph's first byte in the stream
    std::uint32_t characters = 0, narrowCharacters = 0;
    for (std::size_t i = 0; i < eightBitParagraphs; ++i) {
        starts.push_back(kTextAt + static_cast<std::uint32_t>(narrow.size()));
        // Encode takes UTF-8, so the units are turned back first. Two bytes at most are written,
        // so the characters in this piece must lie below U+0800, as Cyrillic letters do.
        std::string utf8;
        for (const char16_t c : paragraphs[i].text) {
            if (c < 0x80) {
                utf8 += static_cast<char>(c);
            } else {
                utf8 += static_cast<char>(0xC0 | (c >> 6));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        narrow += Encode(utf8, TextEncoding::Windows1251);
        narrowCharacters += static_cast<std::uint32_t>(paragraphs[i].text.size());
    }
    // Rounds up to a multiple of 16: 100 bytes of text end at 0x464, and the UTF-16 text starts at
    // 0x470. The gap belongs to neither piece.
    const std::uint32_t wideAt = (kTextAt + static_cast<std::uint32_t>(narrow.size()) + 15) & ~15u;
    for (std::size_t i = eightBitParagraphs; i < paragraphs.size(); ++i) {
        starts.push_back(wideAt + static_cast<std::uint32_t>(wide.size()));
        PutUtf16(wide, paragraphs[i].text);
    }
    for (const auto& p : paragraphs)
        characters += static_cast<std::uint32_t>(p.text.size());
    const std::uint32_t textEnd = wideAt + static_cast<std::uint32_t>(wide.size());
    const auto endOf = [&](std::size_t i) {
        // The last 8-bit paragraph ends with its text. The next paragraph's start would wrongly
        // take in the padding between the pieces.
        if (i + 1 == eightBitParagraphs)
            return kTextAt + static_cast<std::uint32_t>(narrow.size());
        return i + 1 < paragraphs.size() ? starts[i + 1] : textEnd;
    };

    // The paragraph properties: FKP pages of up to 20 runs, a new page where the pieces part.
    std::string pages;
    // Pages are referred to by number, their offset divided by 512, so the first must start on a
    // multiple of 512.
    const std::uint32_t pagesAt = (textEnd + 511) & ~511u;
    std::vector<std::uint32_t> bteFcs, btePages;
    for (std::size_t first = 0; first < paragraphs.size();) {
        std::size_t last = std::min(first + 20, paragraphs.size());
        // Within a page one run ends where the next starts, so a page across both pieces would
        // count the padding as text.
        if (first < eightBitParagraphs && last > eightBitParagraphs)
            last = eightBitParagraphs;
        std::string page(512, '\0');
        const std::size_t runs = last - first;
        std::size_t top = 511;
        std::vector<std::pair<std::string, std::size_t>> placed;
        // One offset more than there are runs: the start of each, then the end of the last.
        for (std::size_t k = 0; k <= runs; ++k) {
            const std::uint32_t fc = k < runs ? starts[first + k] : endOf(last - 1);
            for (int b = 0; b < 4; ++b)
                page[4 * k + static_cast<std::size_t>(b)] =
                    static_cast<char>((fc >> (8 * b)) & 0xFF);
        }
        for (std::size_t k = 0; k < runs; ++k) {
            const std::string papx = Papx(paragraphs[first + k]);
            std::size_t at = 0;
            // Equal properties are stored once per page. An offset of 0 can mean "not found"
            // because the page always begins with the run offsets.
            for (const auto& [bytes, offset] : placed)
                if (bytes == papx)
                    at = offset;
            if (at == 0) {
                // Fills the page downwards from byte 511, which is kept for the number of runs.
                // Offsets are stored halved to fit one byte, so they must be even: the first
                // 4-byte entry goes to 506 and is stored as 253.
                at = (top - papx.size()) & ~std::size_t{1};
                page.replace(at, papx.size(), papx);
                placed.push_back({papx, at});
                top = at;
            }
            // The entries follow the run offsets, 13 bytes apart, with only the first byte of each
            // set. With 20 runs they take bytes 84 to 343 and leave the rest for the properties.
            page[4 * (runs + 1) + 13 * k] = static_cast<char>(at / 2);
        }
        page[511] = static_cast<char>(runs);
        bteFcs.push_back(starts[first]);
        // Computed before the page is appended, so pages.size() is still this page's own offset.
        // With pagesAt at 0x800 the pages are 4, 5 and so on.
        btePages.push_back((pagesAt + static_cast<std::uint32_t>(pages.size())) / 512);
        pages += page;
        first = last;
    }
    // Closes the list, which needs one offset more than there are pages.
    bteFcs.push_back(textEnd);

    std::string table;
    const std::uint32_t papxAt = 0;
    for (const auto fc : bteFcs)
        Put32(table, fc);
    for (const auto pn : btePages)
        Put32(table, pn);
    const auto papxSize = static_cast<std::uint32_t>(table.size());
    const auto clxAt = static_cast<std::uint32_t>(table.size());
    std::string plc;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pieces; // (first character, fc value)
    // An 8-bit piece stores its offset doubled with bit 30 set: 0x400 becomes 0x40000800. The
    // UTF-16 piece below has its plain byte offset.
    if (narrowCharacters > 0)
        pieces.push_back({0, (kTextAt * 2) | 0x40000000u});
    // With pieceOutside the piece starts almost 1 GiB into a small stream, so that a reader meets
    // text that is not there.
    pieces.push_back({narrowCharacters, style.pieceOutside ? 0x3FFFF000u : wideAt});
    for (const auto& piece : pieces)
        Put32(plc, piece.first);
    // The total closes the list of first characters, so each piece's length is the difference of
    // two neighbours.
    Put32(plc, characters);
    for (const auto& piece : pieces) {
        Put16(plc, 0);
        Put32(plc, piece.second);
        Put16(plc, 0);
    }
    table += '\x02';
    Put32(table, static_cast<std::uint32_t>(plc.size()));
    table += plc;
    // Includes the marker byte and the four length bytes: two pieces take 28 bytes, so the size is
    // 33.
    const auto clxSize = static_cast<std::uint32_t>(table.size()) - clxAt;

    // The header fills everything up to the text, so the text lands at kTextAt; the setters below
    // overwrite it in place and never change its size.
    std::string word(kTextAt, '\0');
    const auto set16 = [&](std::size_t at, unsigned v) {
        word[at] = static_cast<char>(v & 0xFF);
        word[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    const auto set32 = [&](std::size_t at, std::uint32_t v) {
        set16(at, v & 0xFFFF);
        set16(at + 2, v >> 16);
    };
    set16(0x00, 0xA5EC);
    set16(0x02, 0x00C1);
    set16(0x06, 0x0419);
    set16(0x0A, 0x0200); // the table stream is 1Table
    set16(0x20, 14);
    set16(0x3E, 22);
    // The end of the last page, which is the size the stream has once everything below is
    // appended.
    set32(0x40, pagesAt + static_cast<std::uint32_t>(pages.size()));
    set32(0x4C, characters);
    set16(0x98, 0x5D);
    set32(0x102, papxAt);
    set32(0x106, papxSize);
    set32(0x1A2, clxAt);
    set32(0x1A6, clxSize);
    word += narrow;
    // The two resizes pad with zeros up to the offsets already written into the pages, pieces and
    // header, so the parts must be appended in just this order.
    word.resize(wideAt, '\0');
    word += wide;
    word.resize(pagesAt, '\0');
    word += pages;
    return MakeCompoundFile({{"WordDocument", word}, {"1Table", table}});
}

} // namespace okonh::readers::fixtures
