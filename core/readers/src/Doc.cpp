// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Word 97-2003 documents: the main text through the piece table (the CLX in the table stream),
// with the paragraph properties (PAPX in the FKP pages) that tell a table's cells from its row
// ends. The compound file is read through libgsf; the rest is read here, every offset checked
// against the stream it points into.
#include "CompoundFile.h"
#include "Documents.h"
#include "Sheet.h"
#include "okonh/Encoding.h"
#include "okonh/Messages.h"

#include <algorithm>
#include <array>
#include <optional>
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

// `what`: a part's name, marked for the catalogue where it is given.
ReadError Outside(const char* what) {
    return ReadError(
        Msg("the Word document's %1$s points outside the file or is damaged; not read", Msg(what)));
}

std::string_view Slice(std::string_view stream, std::uint64_t at, std::uint64_t size,
                       const char* what) {
    if (at > stream.size() || size > stream.size() - at)
        throw Outside(what);
    return stream.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(size));
}

// What a paragraph's properties say of tables.
struct Paragraph {
    bool inTable = false;
    bool rowEnd = false;         // the row's end mark (TTP)
    unsigned depth = 1;          // of nested tables
    std::vector<unsigned> merge; // per cell of a row end: 1 continues the cell above, 3 starts
};

// The operand size of a property (sprm) at `at`, with its own size bytes.
std::optional<std::size_t> OperandSize(std::string_view grpprl, std::size_t at, unsigned sprm) {
    switch (sprm >> 13) {
    case 0:
    case 1:
        return 1;
    case 2:
    case 4:
    case 5:
        return 2;
    case 3:
        return 4;
    case 7:
        return 3;
    default:
        break;
    }
    if (sprm == 0xD608 || sprm == 0xD606) { // table definitions: a two-byte size
        if (at + 2 > grpprl.size())
            return std::nullopt;
        return U16(grpprl, at) + 1;
    }
    if (at >= grpprl.size())
        return std::nullopt;
    return U8(grpprl, at) + 1;
}

Paragraph Properties(std::string_view grpprl) {
    Paragraph p;
    for (std::size_t at = 2; at + 2 <= grpprl.size();) { // after the style index
        const unsigned sprm = U16(grpprl, at);
        at += 2;
        const auto size = OperandSize(grpprl, at, sprm);
        if (!size || *size > grpprl.size() - at)
            break;
        const std::string_view operand = grpprl.substr(at, *size);
        switch (sprm) {
        case 0x2416: // sprmPFInTable
            p.inTable = U8(operand, 0) != 0;
            break;
        case 0x2417: // sprmPFTtp
            p.rowEnd = U8(operand, 0) != 0;
            break;
        case 0x6649: // sprmPItap
            p.depth = U32(operand, 0);
            if (p.depth > 0)
                p.inTable = true;
            break;
        case 0xD608: // sprmTDefTable: size, cells, their edges, then a TC of 20 bytes each
            if (operand.size() >= 3) {
                const unsigned count = std::min(U8(operand, 2), 63u);
                const std::size_t tcs = 3 + 2 * (static_cast<std::size_t>(count) + 1);
                // A cell merged down (fVertMerge) that starts the run (fVertRestart): the flags
                // LibreOffice writes, where Word adds sprmTVertMerge.
                for (unsigned cell = 0; cell < count && tcs + 20 * (cell + 1) <= operand.size();
                     ++cell) {
                    const unsigned flags = U16(operand, tcs + 20 * cell);
                    if ((flags & 0x20) == 0)
                        continue;
                    if (p.merge.size() <= cell)
                        p.merge.resize(cell + 1, 0);
                    p.merge[cell] = (flags & 0x40) != 0 ? 3 : 1;
                }
            }
            break;
        case 0xD62B: // sprmTVertMerge: size, cell, kind
            if (operand.size() >= 3) {
                const unsigned cell = U8(operand, 1);
                if (cell < 64) {
                    if (p.merge.size() <= cell)
                        p.merge.resize(cell + 1, 0);
                    p.merge[cell] = U8(operand, 2);
                }
            }
            break;
        default:
            break;
        }
        at += *size;
    }
    return p;
}

// The paragraph properties by the file offset of the paragraph's mark.
class ParagraphTable {
public:
    ParagraphTable(std::string_view word, std::string_view plc) : m_word(word) {
        if (plc.size() < 4)
            return;
        const std::size_t n = (plc.size() - 4) / 8;
        for (std::size_t i = 0; i <= n; ++i)
            m_fcs.push_back(U32(plc, 4 * i));
        for (std::size_t i = 0; i < n; ++i)
            m_pages.push_back(U32(plc, 4 * (n + 1) + 4 * i) & 0x3FFFFF);
    }
    bool known() const { return !m_pages.empty(); }

    Paragraph At(std::uint32_t fc) const {
        const auto bte = std::upper_bound(m_fcs.begin(), m_fcs.end(), fc);
        if (bte == m_fcs.begin() || bte == m_fcs.end())
            return {};
        const std::size_t i = static_cast<std::size_t>(bte - m_fcs.begin()) - 1;
        if (i >= m_pages.size())
            return {};
        const std::string_view page = Slice(m_word, static_cast<std::uint64_t>(m_pages[i]) * 512,
                                            512, OKONH_N_("paragraph table"));
        const unsigned runs = U8(page, 511);
        if (runs == 0 || 4 * (runs + 1) + 13 * runs > 511)
            return {};
        for (unsigned r = 0; r < runs; ++r) {
            if (fc < U32(page, 4 * r) || fc >= U32(page, 4 * (r + 1)))
                continue;
            const std::size_t offset = 2 * U8(page, 4 * (runs + 1) + 13 * r);
            if (offset == 0 || offset >= 511)
                return {};
            std::size_t size = 2 * U8(page, offset);
            std::size_t from = offset + 1;
            if (size == 0) {
                size = 2 * U8(page, offset + 1);
                from = offset + 2;
            } else {
                size -= 1;
            }
            if (from + size > 511)
                return {};
            return Properties(page.substr(from, size));
        }
        return {};
    }

private:
    std::string_view m_word;
    std::vector<std::uint32_t> m_fcs;
    std::vector<std::uint32_t> m_pages;
};

struct Character {
    char32_t code;
    std::uint32_t fc; // where it stands in the WordDocument stream
};

// The characters of an 8-bit code page's bytes.
std::array<char32_t, 256> ByteTable(const char* codePage) {
    std::array<char32_t, 256> table{};
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(codePage, &status);
    for (unsigned b = 0; b < 256; ++b) {
        table[b] = b < 0x80 ? b : U'?';
        if (b < 0x80 || U_FAILURE(status))
            continue;
        const char byte = static_cast<char>(b);
        UChar out[4];
        UErrorCode one = U_ZERO_ERROR;
        const int32_t size = ucnv_toUChars(converter, out, 4, &byte, 1, &one);
        if (U_SUCCESS(one) && size == 1)
            table[b] = out[0];
    }
    if (converter != nullptr)
        ucnv_close(converter);
    return table;
}

// Languages written in Cyrillic, whose 8-bit pieces an old Russian Word wrote in Windows-1251.
bool CyrillicLanguage(unsigned lid) {
    switch (lid & 0x3FF) {
    case 0x19: // Russian
    case 0x22: // Ukrainian
    case 0x23: // Belarusian
    case 0x02: // Bulgarian
        return true;
    default:
        return false;
    }
}

// The main text, character by character, through the piece table.
std::vector<Character> MainText(std::string_view word, std::string_view table,
                                std::uint32_t textLength, bool cyrillic) {
    const std::uint32_t fcClx = U32(word, 0x01A2);
    const std::uint32_t lcbClx = U32(word, 0x01A6);
    const std::string_view clx = Slice(table, fcClx, lcbClx, OKONH_N_("piece table"));
    std::size_t at = 0;
    while (at < clx.size() && clx[at] == '\x01') { // formatting before the pieces
        if (at + 3 > clx.size())
            throw Outside(OKONH_N_("piece table"));
        at += 3 + U16(clx, at + 1);
    }
    if (at + 5 > clx.size() || clx[at] != '\x02')
        throw Outside(OKONH_N_("piece table"));
    const std::string_view plc = Slice(clx, at + 5, U32(clx, at + 1), OKONH_N_("piece table"));
    if (plc.size() < 4 || (plc.size() - 4) % 12 != 0)
        throw Outside(OKONH_N_("piece table"));
    const std::size_t pieces = (plc.size() - 4) / 12;
    std::vector<Character> text;
    const auto eightBit = ByteTable(cyrillic ? "windows-1251" : "windows-1252");
    for (std::size_t i = 0; i < pieces && text.size() < textLength; ++i) {
        const std::uint32_t from = U32(plc, 4 * i);
        const std::uint32_t to = std::min(U32(plc, 4 * (i + 1)), textLength);
        if (to <= from)
            continue;
        const std::uint32_t count = to - from;
        CheckBound(text.size() + count, 16u << 20, OKONH_N_("characters"));
        const std::uint32_t fcValue = U32(plc, 4 * (pieces + 1) + 8 * i + 2);
        const bool compressed = (fcValue & 0x40000000u) != 0;
        const std::uint32_t fc = fcValue & 0x3FFFFFFFu;
        if (compressed) {
            const std::string_view bytes = Slice(word, fc / 2, count, OKONH_N_("text"));
            for (std::uint32_t k = 0; k < count; ++k)
                text.push_back({eightBit[static_cast<unsigned char>(bytes[k])], fc / 2 + k});
        } else {
            const std::string_view bytes =
                Slice(word, fc, static_cast<std::uint64_t>(count) * 2, OKONH_N_("text"));
            for (std::uint32_t k = 0; k < count; ++k)
                text.push_back({U16(bytes, 2 * k), fc + 2 * k});
        }
    }
    return text;
}

} // namespace

bool IsWordDocument(std::string_view bytes) {
    if (!LooksLikeCompoundFile(bytes))
        return false;
    try {
        const CompoundFile file(bytes);
        std::string stream;
        return file.Stream("WordDocument", stream);
    } catch (const ReadError&) {
        return false;
    }
}

void ReadDoc(std::string_view bytes, const ReadOptions& options, ReadResult& result) {
    const CompoundFile file(bytes);
    std::string word;
    if (!file.Stream("WordDocument", word))
        throw ReadError(Msg("not a Word document (DOC): the compound file holds no document text"));
    if (word.size() < 0x01AA || U16(word, 0) != 0xA5EC)
        throw ReadError(Msg("not a Word 97-2003 document (DOC): its header is not Word's"));
    const unsigned version = U16(word, 2);
    const unsigned flags = U16(word, 0x0A);
    if (version < 0x00C1)
        throw ReadError(Msg("a Word 6 or Word 95 document is not read: save it as DOCX"));
    if ((flags & 0x0100) != 0)
        throw ReadError(Msg("the document is protected by a password: save it without one"));
    std::string table;
    if (!file.Stream((flags & 0x0200) != 0 ? "1Table" : "0Table", table))
        throw ReadError(Msg("the Word document has no table stream and cannot be read"));
    result.encoding = TextEncoding::Utf8;
    const std::uint32_t textLength = U32(word, 0x004C);
    const std::vector<Character> text =
        MainText(word, table, textLength, CyrillicLanguage(U16(word, 6)));
    const std::uint32_t fcPapx = U32(word, 0x0102);
    const std::uint32_t lcbPapx = U32(word, 0x0106);
    const ParagraphTable paragraphs(word,
                                    Slice(table, fcPapx, lcbPapx, OKONH_N_("paragraph table")));
    // A cell's end and its row's end are the same mark, told apart only by the paragraph's
    // properties: without them a row ending in an empty cell would shift every row after it.
    if (!paragraphs.known() &&
        std::any_of(text.begin(), text.end(), [](const Character& c) { return c.code == 0x07; }))
        throw ReadError(Msg("the Word document's table cannot be read: the document has no "
                            "paragraph properties, which tell a cell's end from its row's; save it "
                            "again as DOC or DOCX"));

    Sheet sheet;
    sheet.name = "document";
    std::vector<std::string> lines;
    std::string current;
    Row row;
    std::vector<std::size_t> mergeTop;
    std::size_t cells = 0;
    // Fields: the code between begin and separator is not text, their result is.
    std::vector<bool> fieldCode;
    const auto hidden = [&] { return !fieldCode.empty() && fieldCode.back(); };
    for (const Character& c : text) {
        const char32_t cp = c.code;
        if (cp == 0x13) {
            fieldCode.push_back(true);
        } else if (cp == 0x14) {
            if (!fieldCode.empty())
                fieldCode.back() = false;
        } else if (cp == 0x15) {
            if (!fieldCode.empty())
                fieldCode.pop_back();
        } else if (cp == 0x0D || cp == 0x07 || cp == 0x0C) {
            const Paragraph p = cp == 0x0C ? Paragraph{} : paragraphs.At(c.fc);
            const bool rowEnd = cp == 0x07 && p.rowEnd;
            const bool inCell = cp == 0x07 || (p.inTable && p.depth == 1);
            if (p.depth > 1) {
                current += ' '; // a table inside a cell: its text joins the cell's
            } else if (rowEnd) {
                row.line = sheet.rows.size() + 1;
                if (mergeTop.size() < row.cells.size())
                    mergeTop.resize(row.cells.size(), 0);
                for (std::size_t k = 0; k < row.cells.size(); ++k) {
                    const unsigned merge = k < p.merge.size() ? p.merge[k] : 0;
                    if (merge == 1 && mergeTop[k] != 0)
                        sheet.merges.push_back({mergeTop[k], row.line, k});
                    else
                        mergeTop[k] = merge == 3 ? row.line : 0;
                }
                sheet.rows.push_back(std::move(row));
                row = Row{};
                current.clear();
            } else if (cp == 0x07) {
                PutCell(row, row.cells.size(), current);
                current.clear();
                CheckBound(++cells, kMostFields, OKONH_N_("cells"));
            } else if (inCell) {
                current += ' ';
            } else {
                lines.push_back(std::move(current));
                current.clear();
                CheckBound(lines.size(), kMostLines, OKONH_N_("lines"));
            }
        } else if (hidden()) {
            continue;
        } else if (cp == 0x0B) {
            current += ' ';
        } else if (cp == 0x09) {
            current += '\t';
        } else if (cp == 0x1E) {
            current += '-';
        } else if (cp == 0xA0) {
            current += ' ';
        } else if (cp >= 0x20 && !(cp >= 0xD800 && cp <= 0xDFFF)) {
            AppendUtf8(current, cp);
        }
    }
    if (!current.empty())
        lines.push_back(std::move(current));
    std::vector<Sheet> tables{std::move(sheet)};
    if (!ReadSheets(tables, options, result))
        ReadDocumentText(ParagraphLines(lines), options, result);
}

} // namespace okonh::readers::detail
