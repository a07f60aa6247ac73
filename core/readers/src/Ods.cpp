// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// The OpenDocument spreadsheet (LibreOffice's own): content.xml's tables, their repeated and
// spanned cells, hidden columns.
#include "Documents.h"
#include "Sheet.h"
#include "Xml.h"
#include "Zip.h"
#include "okonh/Messages.h"

#include <charconv>

namespace okonh::readers::detail {
namespace {

// Streams the spreadsheet's content.xml out of the ZIP archive and turns its tables into sheets of
// filled rows for ReadSheets to search. ReadOds walks down to the tables and ReadTable follows
// each one's columns and rows, going into groups. ReadRow then places the cells, taking their text
// from CellText and AppendText. One Reading carries the position through a table, and its cell and
// text totals go on from table to table, so the bounds hold for the whole workbook. Column
// declarations have to be met before the rows they hide, since ReadRow looks the hidden columns up
// as it stores cells.
constexpr std::size_t kMostColumns = 16384;
constexpr std::size_t kMostRows = 1048576;
// Repeats are how a sheet says "and so on to the end": only filled ones become cells.
constexpr std::size_t kMostRepeated = 1000;

// A paragraph's text: spans, spaces (<text:s text:c="3"/>), tabs and line breaks.
void AppendText(const xmlNode* node, std::string& out) {
    for (const xmlNode* n = node->children; n != nullptr; n = n->next) {
        if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) &&
            n->content != nullptr) {
            out += reinterpret_cast<const char*>(n->content);
        } else if (IsElement(n, "s")) {
            // XML white space may be collapsed, so the format writes a run of blanks as an element
            // with a count.
            out.append(ParseCount(Attribute(n, "c"), 1, 100), ' ');
        } else if (IsElement(n, "tab")) {
            out += '\t';
        } else if (IsElement(n, "line-break")) {
            out += ' ';
        } else if (IsElement(n, "note") || IsElement(n, "annotation")) {
            continue; // a comment on the cell, not its text
        } else if (n->type == XML_ELEMENT_NODE) {
            AppendText(n, out);
        }
    }
}

// A numeric cell gives its stored value, not its displayed text, which may be rounded or carry a
// currency sign. Other cells, and numbers that do not parse, give their paragraphs joined by
// single blanks.
std::string CellText(const xmlNode* cell) {
    const std::string type = Attribute(cell, "value-type");
    if (type == "float" || type == "percentage" || type == "currency") {
        const std::string value = Attribute(cell, "value");
        double number = 0;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), number);
        // The number must take up the whole attribute: "12" passes, while "12x" stops early and
        // falls through to the paragraphs.
        if (!value.empty() && error == std::errc() && end == value.data() + value.size())
            return NumberText(number);
    }
    std::string text;
    for (const xmlNode* p = cell->children; p != nullptr; p = p->next)
        if (IsElement(p, "p") || IsElement(p, "h")) {
            if (!text.empty())
                text += ' ';
            AppendText(p, text);
        }
    return text;
}

// The position within one table, with two running totals that ReadOds carries over from the table
// before.
struct Reading {
    Sheet sheet;
    std::size_t column = 0; // of <table:table-column>
    std::size_t row = 0;    // number of the last row
    std::size_t cells = 0;
    std::size_t text = 0; // bytes put in cells, repeats each time
};

void ReadRow(const xmlNode* r, Reading& at) {
    const std::size_t repeated = ParseCount(Attribute(r, "number-rows-repeated"), 1, kMostRows);
    Row row;
    std::size_t column = 0;
    std::vector<Sheet::Merge> merges;
    for (const xmlNode* c = r->children; c != nullptr && column < kMostColumns; c = c->next) {
        const bool covered = IsElement(c, "covered-table-cell");
        if (!covered && !IsElement(c, "table-cell"))
            continue;
        const std::size_t times =
            ParseCount(Attribute(c, "number-columns-repeated"), 1, kMostColumns);
        const std::string text = covered ? std::string() : CellText(c);
        // Empty and covered cells are not stored but still take their places: a filled cell, an
        // empty one repeated 3 times and another filled cell land in columns 0 and 4.
        if (text.empty()) {
            column += times;
            continue;
        }
        const std::size_t down = ParseCount(Attribute(c, "number-rows-spanned"), 1, kMostRows);
        for (std::size_t k = 0; k < std::min(times, kMostRepeated) && column < kMostColumns; ++k) {
            // A hidden column's cell is left out of the row, yet the column number still moves on,
            // so the cells after it keep their places.
            if (at.sheet.hiddenColumns.count(column) == 0) {
                PutCell(row, column, text);
                CheckBound(at.text += text.size(), kMostCellText, OKONH_N_("bytes of text"));
            }
            if (down > 1)
                merges.push_back({0, down - 1, column});
            ++column;
            CheckBound(++at.cells, kMostFields, OKONH_N_("cells"));
        }
    }
    // A row with text in hidden columns alone counts as empty here.
    const bool filled = !row.cells.empty();
    const std::size_t rows = filled ? std::min(repeated, kMostRepeated) : 1;
    std::size_t bytes = 0;
    for (const std::string& cell : row.cells)
        bytes += cell.size();
    for (std::size_t k = 0; k < rows; ++k) {
        // A repeated row is its cells again: a few bytes of XML would otherwise ask for gigabytes.
        if (k > 0) {
            CheckBound(at.cells += row.cells.size(), kMostFields, OKONH_N_("cells"));
            CheckBound(at.text += bytes, kMostCellText, OKONH_N_("bytes of text"));
        }
        Row copy = row;
        copy.line = at.row + 1 + k;
        for (auto m : merges)
            at.sheet.merges.push_back({copy.line, copy.line + m.lastRow, m.column});
        if (filled)
            at.sheet.rows.push_back(std::move(copy));
    }
    at.row += filled ? rows : repeated;
}

// Rows and columns may stand inside groups and header blocks. Each row is built as a tree of its
// own and let go once read: a sheet's tree costs several times its text.
void ReadTable(XmlStream& xml, Reading& at, std::vector<Sheet>& sheets, EarlyBound& early) {
    Children(xml, [&] {
        if (xml.IsElement("table-column")) {
            const std::size_t times =
                ParseCount(xml.Attribute("number-columns-repeated"), 1, kMostColumns);
            const std::string visibility = xml.Attribute("visibility");
            const bool hidden = visibility == "collapse" || visibility == "filter";
            for (std::size_t k = 0; k < times && at.column < kMostColumns; ++k, ++at.column)
                if (hidden)
                    at.sheet.hiddenColumns.insert(at.column);
            xml.Skip();
        } else if (xml.IsElement("table-row")) {
            if (at.row < kMostRows) {
                const std::size_t before = at.sheet.rows.size();
                ReadRow(xml.Expand(), at);
                // One row element may have added several rows, so the count runs over all that
                // were appended.
                for (std::size_t r = before; r < at.sheet.rows.size(); ++r)
                    early.Count(at.sheet.rows[r]);
                if (early.Due()) {
                    // The trial gets copies of the finished sheets and of this one as far as read,
                    // so the reading itself can go on from unchanged data.
                    std::vector<Sheet> trial = sheets;
                    trial.push_back(at.sheet);
                    early.Try(std::move(trial));
                }
            }
            xml.Skip();
        } else if (xml.IsElement("table-column-group") || xml.IsElement("table-header-columns") ||
                   xml.IsElement("table-columns") || xml.IsElement("table-row-group") ||
                   xml.IsElement("table-header-rows") || xml.IsElement("table-rows")) {
            // The same Reading is passed down, so rows and columns inside a group continue the
            // numbering outside it.
            ReadTable(xml, at, sheets, early);
            xml.Read();
        } else {
            xml.Skip();
        }
    });
}

} // namespace

void ReadOds(std::string_view bytes, const ReadOptions& options, ReadResult& result) {
    ZipArchive zip(bytes);
    if (!zip.Has("content.xml"))
        throw ReadError(
            Msg("not an OpenDocument spreadsheet (ODS): the archive has no content.xml"));
    result.encoding = TextEncoding::Utf8;
    // Unpacked and parsed as it is read, and ended early when it cannot be stored.
    ZipArchive::Stream member = zip.Open("content.xml");
    // The callback holds member by reference, so member must outlive xml.
    XmlStream xml([&member](char* buffer, std::size_t size) { return member.Read(buffer, size); },
                  Msg("the spreadsheet"));
    EarlyBound early(options);
    std::vector<Sheet> sheets;
    std::size_t cells = 0, text = 0;
    bool spreadsheet = false;
    WalkDocument(xml, [&] {
        bool body = false;
        Enter(xml, [&] {
            if (body || !xml.IsElement("body"))
                return void(xml.Skip());
            body = true;
            Enter(xml, [&] {
                if (spreadsheet || !xml.IsElement("spreadsheet"))
                    return void(xml.Skip());
                spreadsheet = true;
                Enter(xml, [&] {
                    if (!xml.IsElement("table"))
                        return void(xml.Skip());
                    // Rows, columns and hidden columns start afresh for each table, unlike the two
                    // totals.
                    Reading at;
                    at.cells = cells;
                    at.text = text;
                    at.sheet.name = xml.Attribute("name");
                    ReadTable(xml, at, sheets, early);
                    xml.Read();
                    cells = at.cells;
                    text = at.text;
                    sheets.push_back(std::move(at.sheet));
                });
            });
        });
    });
    // The flag tells a document of another kind from a spreadsheet without codes, which gets its
    // own message below.
    if (!spreadsheet)
        throw ReadError(Msg("not an OpenDocument spreadsheet (ODS): its content holds no sheets"));
    if (!ReadSheets(sheets, options, result))
        throw ReadError(Msg("no sheet of the spreadsheet holds a five-digit code"));
}

} // namespace okonh::readers::detail
