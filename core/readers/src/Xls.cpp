// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Excel's binary workbook: BIFF8 (Excel 97-2003) and BIFF5 (Excel 5/95) records in a compound
// file read through libgsf. The records are read here rather than through freexl: its parser
// read past a buffer of its own on a damaged file within a minute of fuzzing. Every length is
// checked against the record that holds it.
#include "CompoundFile.h"
#include "Documents.h"
#include "Sheet.h"
#include "okonh/Encoding.h"
#include "okonh/Messages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unicode/ucnv.h>

namespace okonh::readers::detail {
namespace {

unsigned U8(std::string_view b, std::size_t at) {
    return static_cast<unsigned char>(b[at]);
}
unsigned U16(std::string_view b, std::size_t at) {
    return U8(b, at) | U8(b, at + 1) << 8;
}
std::uint32_t U32(std::string_view b, std::size_t at) {
    return U16(b, at) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}
double F64(std::string_view b, std::size_t at) {
    double value = 0;
    std::memcpy(&value, b.data() + at, 8);
    return value;
}

ReadError Damaged() {
    return ReadError(Msg("the Excel workbook (XLS) is damaged: a record ends before its contents"));
}

struct Record {
    unsigned type;
    std::string_view data;
};

// The records from `at` to the end of the stream (or of a record cut short).
std::vector<Record> Records(std::string_view stream, std::size_t at) {
    std::vector<Record> records;
    while (at + 4 <= stream.size()) {
        const unsigned type = U16(stream, at);
        const unsigned size = U16(stream, at + 2);
        if (at + 4 + size > stream.size())
            break;
        records.push_back({type, stream.substr(at + 4, size)});
        CheckBound(records.size(), kMostFields * 2, OKONH_N_("records"));
        if (type == 0x000A) // EOF of a substream
            break;
        at += 4 + size;
    }
    return records;
}

// Texts in a record and the CONTINUE records after it, read across their boundaries: a string
// whose characters go on in the next record starts that record with its own flags byte.
class Pieces {
public:
    explicit Pieces(std::vector<std::string_view> parts) : m_parts(std::move(parts)) {}

    bool AtEnd() {
        while (m_part < m_parts.size() && m_at >= m_parts[m_part].size()) {
            ++m_part;
            m_at = 0;
        }
        return m_part >= m_parts.size();
    }
    unsigned Byte() {
        if (AtEnd())
            throw Damaged();
        return U8(m_parts[m_part], m_at++);
    }
    unsigned Word() { return Byte() | Byte() << 8; }
    std::uint32_t Long() { return Word() | static_cast<std::uint32_t>(Word()) << 16; }
    void Skip(std::uint64_t n) {
        while (n > 0) {
            if (AtEnd())
                throw Damaged();
            const std::size_t step = std::min<std::uint64_t>(n, m_parts[m_part].size() - m_at);
            m_at += step;
            n -= step;
        }
    }
    // BIFF8's XLUnicodeRichExtendedString as UTF-8.
    std::string String(unsigned count) {
        const unsigned flags = Byte();
        bool wide = (flags & 1) != 0;
        const unsigned runs = (flags & 8) != 0 ? Word() : 0;
        const std::uint32_t extra = (flags & 4) != 0 ? Long() : 0;
        std::string out;
        for (unsigned k = 0; k < count; ++k) {
            if (m_at >= m_parts[m_part].size() && m_part + 1 < m_parts.size()) {
                ++m_part; // characters go on in a CONTINUE record, after a flags byte of its own
                m_at = 0;
                wide = (Byte() & 1) != 0;
            }
            AppendUtf8(out, wide ? Word() : Byte());
        }
        Skip(4ull * runs + extra);
        return out;
    }

private:
    std::vector<std::string_view> m_parts;
    std::size_t m_part = 0;
    std::size_t m_at = 0;
};

// An 8-bit text of BIFF5 in the workbook's code page.
std::string CodePageText(std::string_view bytes, unsigned codePage) {
    if (codePage == 1251 || codePage == 0)
        return Cp1251ToUtf8(bytes);
    if (codePage == 1200) {
        // Gnumeric's Excel 95 workbooks: a text in UTF-16LE (its count in bytes), or in ASCII
        // when it holds nothing else. The high bytes of Cyrillic (0x04) and of Latin (0x00)
        // are control bytes no ASCII text holds.
        const bool wide = bytes.size() % 2 == 0 &&
                          std::any_of(bytes.begin(), bytes.end(),
                                      [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        std::string out;
        if (!wide) {
            for (char c : bytes)
                AppendUtf8(out, static_cast<unsigned char>(c) < 0x80 ? c : '?');
            return out;
        }
        for (std::size_t at = 0; at + 1 < bytes.size(); at += 2)
            AppendUtf8(out, U16(bytes, at));
        return out;
    }
    const std::string name = codePage == 866 ? "ibm-866" : "windows-" + std::to_string(codePage);
    UErrorCode status = U_ZERO_ERROR;
    std::string out(bytes.size() * 3 + 1, '\0');
    const int32_t size =
        ucnv_convert("UTF-8", name.c_str(), out.data(), static_cast<int32_t>(out.size()),
                     bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        return std::string(bytes.size(), '?');
    out.resize(static_cast<std::size_t>(size));
    return out;
}

// A string standing alone in a record from `at`: BIFF8's XLUnicodeString (16-bit count), or
// BIFF5's 8-bit text (16-bit count).
std::string CellString(std::string_view data, std::size_t at, bool biff8, unsigned codePage) {
    if (at + 2 > data.size())
        throw Damaged();
    const unsigned count = U16(data, at);
    if (!biff8) {
        if (at + 2 + count > data.size())
            throw Damaged();
        return CodePageText(data.substr(at + 2, count), codePage);
    }
    Pieces pieces({data.substr(at + 2)});
    return pieces.String(count);
}

// The number an RK value holds.
double RkNumber(std::uint32_t rk) {
    double value = 0;
    if ((rk & 2) != 0) {
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, 8);
    }
    return (rk & 1) != 0 ? value / 100 : value;
}

struct Globals {
    bool biff8 = true;
    unsigned codePage = 1252;
    std::vector<std::string> strings;
    struct SheetEntry {
        std::uint32_t offset;
        std::string name;
    };
    std::vector<SheetEntry> sheets;
};

Globals ReadGlobals(std::string_view stream) {
    const std::vector<Record> records = Records(stream, 0);
    if (records.empty() || records[0].type != 0x0809 || records[0].data.size() < 4)
        throw ReadError(
            Msg("not an Excel workbook (XLS): the workbook stream does not begin as one"));
    Globals g;
    const unsigned version = U16(records[0].data, 0);
    if (version != 0x0600 && version != 0x0500)
        throw ReadError(Msg("an Excel workbook older than Excel 5 is not read: save it as XLSX"));
    g.biff8 = version == 0x0600;
    for (std::size_t i = 1; i < records.size(); ++i) {
        const Record& r = records[i];
        if (r.type == 0x002F)
            throw ReadError(Msg("the workbook is protected by a password: save it without one"));
        if (r.type == 0x0042 && r.data.size() >= 2) {
            g.codePage = U16(r.data, 0);
        } else if (r.type == 0x0085 && r.data.size() >= 7) {
            // Worksheets only: a chart or a macro sheet holds no table.
            if (U8(r.data, 5) != 0)
                continue;
            const unsigned count = U8(r.data, 6);
            std::string name;
            if (g.biff8) {
                Pieces pieces({r.data.substr(7)});
                name = pieces.String(count);
            } else if (7 + count <= r.data.size()) {
                name = CodePageText(r.data.substr(7, count), g.codePage);
            }
            g.sheets.push_back({U32(r.data, 0), name});
        } else if (r.type == 0x00FC && g.biff8) {
            std::vector<std::string_view> parts{r.data};
            for (std::size_t k = i + 1; k < records.size() && records[k].type == 0x003C; ++k)
                parts.push_back(records[k].data);
            Pieces pieces(parts);
            pieces.Long();
            const std::uint32_t unique = pieces.Long();
            for (std::uint32_t k = 0; k < unique && !pieces.AtEnd(); ++k) {
                const unsigned count = pieces.Word();
                g.strings.push_back(pieces.String(count));
                CheckBound(g.strings.size(), kMostFields, OKONH_N_("strings"));
            }
        }
    }
    return g;
}

Sheet ReadSheet(std::string_view stream, const Globals& g, const Globals::SheetEntry& entry,
                std::size_t& cells) {
    Sheet sheet;
    sheet.name = entry.name;
    const std::vector<Record> records = Records(stream, entry.offset);
    if (records.empty() || records[0].type != 0x0809)
        throw ReadError(Msg("the workbook's sheet \"%1$s\" is not where it says", entry.name));
    std::map<std::size_t, Row> rows;
    const auto put = [&](unsigned row, unsigned column, const std::string& text) {
        if (text.empty() || sheet.hiddenColumns.count(column) != 0)
            return;
        CheckBound(++cells, kMostFields, OKONH_N_("cells"));
        Row& r = rows[row + 1];
        r.line = row + 1;
        PutCell(r, column, text);
    };
    bool stringFollows = false;
    unsigned formulaRow = 0, formulaColumn = 0;
    for (std::size_t i = 1; i < records.size(); ++i) {
        const unsigned type = records[i].type;
        const std::string_view d = records[i].data;
        if (type == 0x0809) // an embedded chart's own substream: the sheet's records end here
            break;
        if (type == 0x007D && d.size() >= 10) {
            if ((U16(d, 8) & 1) != 0)
                for (unsigned c = U16(d, 0); c <= std::min(U16(d, 2), 255u); ++c)
                    sheet.hiddenColumns.insert(c);
        } else if (type == 0x00E5 && d.size() >= 2) {
            for (unsigned k = 0; k < U16(d, 0) && 2 + 8 * (k + 1) <= d.size(); ++k) {
                const std::size_t at = 2 + 8 * k;
                if (U16(d, at + 2) > U16(d, at))
                    sheet.merges.push_back({U16(d, at) + 1u, U16(d, at + 2) + 1u, U16(d, at + 4)});
            }
        } else if (type == 0x00FD && d.size() >= 10) {
            const std::uint32_t index = U32(d, 6);
            if (index < g.strings.size())
                put(U16(d, 0), U16(d, 2), g.strings[index]);
        } else if ((type == 0x0204 || type == 0x00D6) && d.size() >= 8) {
            put(U16(d, 0), U16(d, 2), CellString(d, 6, g.biff8, g.codePage));
        } else if (type == 0x0203 && d.size() >= 14) {
            put(U16(d, 0), U16(d, 2), NumberText(F64(d, 6)));
        } else if (type == 0x027E && d.size() >= 10) {
            put(U16(d, 0), U16(d, 2), NumberText(RkNumber(U32(d, 6))));
        } else if (type == 0x00BD && d.size() >= 6) {
            const unsigned first = U16(d, 2);
            for (std::size_t at = 4, c = first; at + 6 <= d.size() - 2; at += 6, ++c)
                put(U16(d, 0), static_cast<unsigned>(c), NumberText(RkNumber(U32(d, at + 2))));
        } else if (type == 0x0006 && d.size() >= 14) {
            // A formula's last result: a number, or a text in the STRING record after it.
            stringFollows = false;
            if (U16(d, 12) != 0xFFFF)
                put(U16(d, 0), U16(d, 2), NumberText(F64(d, 6)));
            else if (U8(d, 6) == 0) {
                stringFollows = true;
                formulaRow = U16(d, 0);
                formulaColumn = U16(d, 2);
            }
        } else if (type == 0x0207 && stringFollows) {
            stringFollows = false;
            put(formulaRow, formulaColumn, CellString(d, 0, g.biff8, g.codePage));
        }
    }
    for (auto& [number, row] : rows)
        sheet.rows.push_back(std::move(row));
    return sheet;
}

} // namespace

void ReadXls(std::string_view bytes, const ReadOptions& options, ReadResult& result) {
    const CompoundFile file(bytes);
    std::string stream;
    if (!file.Stream("Workbook", stream) && !file.Stream("Book", stream))
        throw ReadError(Msg("not an Excel workbook (XLS): the compound file holds no workbook"));
    const Globals globals = ReadGlobals(stream);
    result.encoding = globals.biff8 || globals.codePage == 1200 ? TextEncoding::Utf8
                      : globals.codePage == 1251                ? TextEncoding::Windows1251
                      : globals.codePage == 866                 ? TextEncoding::Cp866
                                                                : TextEncoding::Auto;
    // An Excel 97 workbook's texts are Unicode; an Excel 5 one's are in the code page it states.
    if (!globals.biff8)
        result.encodingName = globals.codePage == 1200  ? "UTF-16"
                              : globals.codePage == 866 ? "CP866"
                              : globals.codePage == 0
                                  ? "Windows-1251"
                                  : "Windows-" + std::to_string(globals.codePage);
    std::vector<Sheet> sheets;
    std::size_t cells = 0;
    for (const auto& entry : globals.sheets)
        sheets.push_back(ReadSheet(stream, globals, entry, cells));
    if (!ReadSheets(sheets, options, result))
        throw ReadError(Msg("no sheet of the workbook holds a five-digit code"));
}

} // namespace okonh::readers::detail
