// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Excel's workbook (Office Open XML): the sheets the workbook lists, their cells with the shared
// strings, merged cells and hidden columns.
#include "Documents.h"
#include "Sheet.h"
#include "Xml.h"
#include "Zip.h"
#include "okonh/Encoding.h"
#include "okonh/Messages.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

namespace okonh::readers::detail {
namespace {

constexpr std::size_t kMostColumns = 16384;
constexpr std::size_t kMostRows = 1048576;

// The text of a shared or inline string: its runs, without the phonetic guides.
void AppendRuns(const xmlNode* node, std::string& out) {
    for (const xmlNode* n = node->children; n != nullptr; n = n->next) {
        if (IsElement(n, "t")) {
            for (const xmlNode* t = n->children; t != nullptr; t = t->next)
                if ((t->type == XML_TEXT_NODE || t->type == XML_CDATA_SECTION_NODE) &&
                    t->content != nullptr)
                    out += reinterpret_cast<const char*>(t->content);
        } else if (IsElement(n, "r")) {
            AppendRuns(n, out);
        }
    }
}

std::string Content(const xmlNode* node) {
    std::string out;
    for (const xmlNode* t = node == nullptr ? nullptr : node->children; t != nullptr; t = t->next)
        if ((t->type == XML_TEXT_NODE || t->type == XML_CDATA_SECTION_NODE) &&
            t->content != nullptr)
            out += reinterpret_cast<const char*>(t->content);
    return out;
}

// "B12" -> column 1, row 12; false when it is no cell reference.
bool CellReference(std::string_view ref, std::size_t& column, std::size_t& row) {
    std::size_t i = 0, col = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && col <= kMostColumns)
        col = col * 26 + static_cast<std::size_t>(ref[i++] - 'A' + 1);
    if (i == 0 || col > kMostColumns || i == ref.size())
        return false;
    const std::size_t number = ParseCount(ref.substr(i), 0, kMostRows);
    if (number == 0)
        return false;
    column = col - 1;
    row = number;
    return true;
}

std::string Join(const std::string& base, const std::string& target) {
    if (!target.empty() && target[0] == '/')
        return target.substr(1);
    std::string path = base;
    std::string rest = target;
    while (rest.rfind("../", 0) == 0) {
        rest = rest.substr(3);
        const auto slash = path.find_last_of('/', path.size() >= 2 ? path.size() - 2 : 0);
        path = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    }
    return path + rest;
}

// A shared string as the cells take it: in Windows-1251, and whether it lost a character on the
// way there.
struct SharedString {
    std::string text;
    bool lossy = false;
    bool given = false; // it holds text in UTF-8 (which may have no Windows-1251 form at all)
};

constexpr std::size_t kNoString = static_cast<std::size_t>(-1);

// A sheet's cell before the shared strings are read: the string's number, or its own text.
struct CellRef {
    std::size_t column = 0;
    std::size_t string = kNoString;
    std::string utf8;
};

struct SheetRefs {
    std::string name;
    struct Line {
        std::size_t number = 0;
        std::vector<CellRef> cells;
        std::size_t strings = 0; // the shared strings it needs: those below this number
    };
    std::vector<Line> rows;
    std::vector<Sheet::Merge> merges;
    std::set<std::size_t> hiddenColumns;
};

SheetRefs::Line ReadRow(const xmlNode* r, std::size_t& rowNumber, std::size_t& cells) {
    rowNumber = ParseCount(Attribute(r, "r"), rowNumber + 1, kMostRows);
    SheetRefs::Line line;
    line.number = rowNumber;
    std::size_t column = 0;
    bool first = true;
    for (const xmlNode* c = r->children; c != nullptr; c = c->next) {
        if (!IsElement(c, "c"))
            continue;
        std::size_t refRow = 0;
        if (!CellReference(Attribute(c, "r"), column, refRow) && !first)
            ++column;
        first = false;
        const std::string type = Attribute(c, "t");
        const std::string value = Content(FirstChild(c, "v"));
        CellRef cell;
        cell.column = column;
        if (type == "s") {
            std::size_t index = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), index);
            if (error != std::errc() || end != value.data() + value.size() || index == kNoString)
                continue;
            cell.string = index;
            line.strings = std::max(line.strings, index + 1);
        } else if (type == "inlineStr") {
            if (const xmlNode* is = FirstChild(c, "is"))
                AppendRuns(is, cell.utf8);
        } else if (type == "str" || type == "e" || type == "b") {
            cell.utf8 = value;
        } else if (!value.empty()) {
            double number = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), number);
            cell.utf8 = error == std::errc() && end == value.data() + value.size()
                            ? NumberText(number)
                            : value;
        }
        if (cell.string != kNoString || !cell.utf8.empty()) {
            line.cells.push_back(std::move(cell));
            CheckBound(++cells, kMostFields, OKONH_N_("cells"));
        }
    }
    return line;
}

// The sheet's cells, columns and merges, its texts left in the shared strings; each row is built
// as a tree of its own and let go once read.
// `cells`: those of the sheets before, bounded together.
SheetRefs ReadSheet(ZipArchive& zip, const std::string& path, const std::string& name,
                    std::size_t& cells) {
    SheetRefs sheet;
    sheet.name = name;
    ZipArchive::Stream member = zip.Open(path);
    XmlStream xml([&member](char* buffer, std::size_t size) { return member.Read(buffer, size); },
                  Msg("the sheet \"%1$s\"", name));
    bool cols = false, data = false, merges = false;
    std::size_t rowNumber = 0;
    WalkDocument(xml, [&] {
        Enter(xml, [&] {
            if (!cols && xml.IsElement("cols")) {
                cols = true;
                for (const xmlNode* col = FirstChild(xml.Expand(), "col"); col != nullptr;
                     col = col->next) {
                    if (!IsElement(col, "col"))
                        continue;
                    const std::string hidden = Attribute(col, "hidden");
                    if (hidden != "1" && hidden != "true")
                        continue;
                    const std::size_t first = ParseCount(Attribute(col, "min"), 0, kMostColumns);
                    const std::size_t last = ParseCount(Attribute(col, "max"), 0, kMostColumns);
                    for (std::size_t c = first; c != 0 && c <= last; ++c)
                        sheet.hiddenColumns.insert(c - 1);
                }
                xml.Skip();
            } else if (!data && xml.IsElement("sheetData")) {
                data = true;
                Enter(xml, [&] {
                    if (xml.IsElement("row"))
                        sheet.rows.push_back(ReadRow(xml.Expand(), rowNumber, cells));
                    xml.Skip();
                });
            } else if (!merges && xml.IsElement("mergeCells")) {
                merges = true;
                Enter(xml, [&] {
                    if (xml.IsElement("mergeCell")) {
                        const std::string ref = xml.Attribute("ref");
                        const auto colon = ref.find(':');
                        std::size_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
                        if (colon != std::string::npos &&
                            CellReference(ref.substr(0, colon), c1, r1) &&
                            CellReference(ref.substr(colon + 1), c2, r2) && r2 > r1)
                            sheet.merges.push_back({r1, r2, c1});
                    }
                    xml.Skip();
                });
            } else {
                xml.Skip();
            }
        });
    });
    return sheet;
}

// The rows of a sheet whose shared strings are read (all: `rows` past the end), as the table
// reader takes them.
// `text`: the bytes put so far, a shared string each time it is put, bounded (kMostCellText).
Sheet Materialise(const SheetRefs& refs, const std::vector<SharedString>& strings, std::size_t rows,
                  std::size_t& text) {
    Sheet sheet;
    sheet.name = refs.name;
    sheet.merges = refs.merges;
    sheet.hiddenColumns = refs.hiddenColumns;
    rows = std::min(rows, refs.rows.size());
    sheet.rows.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        const SheetRefs::Line& line = refs.rows[i];
        Row row;
        row.line = line.number;
        for (const CellRef& cell : line.cells) {
            if (sheet.hiddenColumns.count(cell.column) != 0)
                continue;
            if (cell.string == kNoString) {
                PutCell(row, cell.column, cell.utf8);
            } else if (cell.string < strings.size() && strings[cell.string].given) {
                const SharedString& shared = strings[cell.string];
                PutCp1251Cell(row, cell.column, shared.text, shared.lossy);
                CheckBound(text += shared.text.size(), kMostCellText, OKONH_N_("bytes of text"));
            }
        }
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

// The rows whose strings are all read: the sheets before the first row that needs one more, that
// sheet cut there.
std::vector<Sheet> ReadSoFar(const std::vector<SheetRefs>& sheets,
                             const std::vector<SharedString>& strings) {
    std::vector<Sheet> out;
    std::size_t text = 0;
    for (const SheetRefs& refs : sheets) {
        std::size_t rows = 0;
        while (rows < refs.rows.size() && refs.rows[rows].strings <= strings.size())
            ++rows;
        out.push_back(Materialise(refs, strings, rows, text));
        if (rows < refs.rows.size())
            break;
    }
    return out;
}

// Read as a stream, not built as a tree: the strings are most of a workbook's text, and a tree
// of them costs several times their size. As AppendRuns takes them: each <si> under the root,
// the text right inside its <t>, and in the <t> of its runs (<r>, within runs), nothing else.
// Kept in Windows-1251, as the cells take them; once they hold more than the store takes, the
// rows they fill are tried against it (`early`).
std::vector<SharedString> SharedStrings(ZipArchive& zip, const std::vector<SheetRefs>& sheets,
                                        EarlyBound& early) {
    std::vector<SharedString> strings;
    if (!zip.Has("xl/sharedStrings.xml"))
        return strings;
    std::vector<std::string> open; // the elements around the node, the root first
    std::string pending;           // the last string's UTF-8
    const auto finish = [&] {
        if (strings.empty())
            return;
        SharedString& last = strings.back();
        last.given = !pending.empty();
        last.text = Utf8ToCp1251(pending);
        last.lossy = !HasCp1251Form(pending);
        pending.clear();
        Row counted;
        counted.cells.push_back(last.text);
        early.Count(counted);
    };
    // Unpacked as it is read: the member is not held beside its strings either.
    ZipArchive::Stream member = zip.Open("xl/sharedStrings.xml");
    StreamXml([&member](char* buffer, std::size_t size) { return member.Read(buffer, size); },
              Msg("the workbook's strings"),
              [&](int type, std::string_view name, int depth, bool empty, std::string_view text) {
                  const auto at = static_cast<std::size_t>(std::max(depth, 0));
                  if (type == XML_READER_TYPE_ELEMENT) {
                      open.resize(at);
                      if (at == 1 && name == "si") {
                          finish();
                          if (early.Due())
                              early.Try(ReadSoFar(sheets, strings));
                          strings.emplace_back();
                      }
                      if (!empty)
                          open.emplace_back(name);
                      return;
                  }
                  if (type == XML_READER_TYPE_END_ELEMENT) {
                      open.resize(at);
                      return;
                  }
                  if (type != XML_READER_TYPE_TEXT && type != XML_READER_TYPE_CDATA &&
                      type != XML_READER_TYPE_WHITESPACE &&
                      type != XML_READER_TYPE_SIGNIFICANT_WHITESPACE)
                      return;
                  // Text at `at`: its <t> at at - 1, runs down to the <si> at 1.
                  if (at < 3 || open.size() != at || open[1] != "si" || open[at - 1] != "t")
                      return;
                  for (std::size_t i = 2; i + 1 < at; ++i)
                      if (open[i] != "r")
                          return;
                  pending += text;
              });
    finish();
    return strings;
}

} // namespace

bool IsXlsx(ZipArchive& zip) {
    return zip.Has("xl/workbook.xml");
}

void ReadXlsx(std::string_view bytes, const ReadOptions& options, ReadResult& result) {
    ZipArchive zip(bytes);
    if (!IsXlsx(zip))
        throw ReadError(Msg("not an Excel workbook (XLSX): the archive has no xl/workbook.xml"));
    result.encoding = TextEncoding::Utf8;
    const XmlDoc workbook = ParseXml(zip.Member("xl/workbook.xml"), Msg("the workbook"));
    std::map<std::string, std::string> targets;
    if (zip.Has("xl/_rels/workbook.xml.rels")) {
        const XmlDoc rels =
            ParseXml(zip.Member("xl/_rels/workbook.xml.rels"), Msg("the workbook's relations"));
        for (const xmlNode* n = xmlDocGetRootElement(rels.get())->children; n != nullptr;
             n = n->next)
            if (IsElement(n, "Relationship"))
                targets[Attribute(n, "Id")] = Join("xl/", Attribute(n, "Target"));
    }
    // The sheets first, their texts as numbers of shared strings: the strings, most of the text,
    // then fill them as they are read, so that a workbook too large for the store is ended
    // while its strings are read.
    std::vector<SheetRefs> refs;
    std::size_t cells = 0;
    const xmlNode* list = FirstChild(xmlDocGetRootElement(workbook.get()), "sheets");
    std::size_t number = 0;
    for (const xmlNode* s = FirstChild(list, "sheet"); s != nullptr; s = s->next) {
        if (!IsElement(s, "sheet"))
            continue;
        ++number;
        const auto target = targets.find(Attribute(s, "id"));
        const std::string path = target != targets.end()
                                     ? target->second
                                     : "xl/worksheets/sheet" + std::to_string(number) + ".xml";
        // A chart sheet or a macro sheet is no table.
        if (path.find("worksheets/") == std::string::npos || !zip.Has(path))
            continue;
        refs.push_back(ReadSheet(zip, path, Attribute(s, "name"), cells));
    }
    EarlyBound early(options);
    std::vector<Sheet> sheets;
    {
        const std::vector<SharedString> strings = SharedStrings(zip, refs, early);
        std::size_t text = 0;
        for (const SheetRefs& sheet : refs)
            sheets.push_back(Materialise(sheet, strings, sheet.rows.size(), text));
    }
    refs.clear();
    if (!ReadSheets(sheets, options, result))
        throw ReadError(Msg("no sheet of the workbook holds a five-digit code"));
}

} // namespace okonh::readers::detail
