// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Excel's workbook (Office Open XML): the sheets the workbook lists, their cells with the shared
// strings, merged cells and hidden columns.
#include "Documents.h"
#include "Sheet.h"
#include "Xml.h"
#include "Zip.h"
#include "okonh/Messages.h"

#include <charconv>
#include <map>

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

// Read as a stream, not built as a tree: the strings are most of a workbook's text, and a tree
// of them costs several times their size. As AppendRuns takes them: each <si> under the root,
// the text right inside its <t>, and in the <t> of its runs (<r>, within runs), nothing else.
std::vector<std::string> SharedStrings(ZipArchive& zip) {
    std::vector<std::string> strings;
    if (!zip.Has("xl/sharedStrings.xml"))
        return strings;
    std::vector<std::string> open; // the elements around the node, the root first
    // Unpacked as it is read: the member is not held beside its strings either.
    ZipArchive::Stream member = zip.Open("xl/sharedStrings.xml");
    StreamXml([&member](char* buffer, std::size_t size) { return member.Read(buffer, size); },
              Msg("the workbook's strings"),
              [&](int type, std::string_view name, int depth, bool empty, std::string_view text) {
                  const auto at = static_cast<std::size_t>(std::max(depth, 0));
                  if (type == XML_READER_TYPE_ELEMENT) {
                      open.resize(at);
                      if (at == 1 && name == "si")
                          strings.emplace_back();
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
                  strings.back() += text;
              });
    return strings;
}

Sheet ReadSheet(const std::string& xml, const std::string& name,
                const std::vector<std::string>& strings) {
    Sheet sheet;
    sheet.name = name;
    const XmlDoc doc = ParseXml(xml, Msg("the sheet \"%1$s\"", name));
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    for (const xmlNode* col = FirstChild(FirstChild(root, "cols"), "col"); col != nullptr;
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
    std::size_t rowNumber = 0;
    for (const xmlNode* r = FirstChild(FirstChild(root, "sheetData"), "row"); r != nullptr;
         r = r->next) {
        if (!IsElement(r, "row"))
            continue;
        rowNumber = ParseCount(Attribute(r, "r"), rowNumber + 1, kMostRows);
        Row row;
        row.line = rowNumber;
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
            std::string text;
            if (type == "s") {
                std::size_t index = 0;
                const auto [end, error] =
                    std::from_chars(value.data(), value.data() + value.size(), index);
                if (error == std::errc() && end == value.data() + value.size() &&
                    index < strings.size())
                    text = strings[index];
            } else if (type == "inlineStr") {
                if (const xmlNode* is = FirstChild(c, "is"))
                    AppendRuns(is, text);
            } else if (type == "str" || type == "e" || type == "b") {
                text = value;
            } else if (!value.empty()) {
                double number = 0;
                const auto [end, error] =
                    std::from_chars(value.data(), value.data() + value.size(), number);
                text = error == std::errc() && end == value.data() + value.size()
                           ? NumberText(number)
                           : value;
            }
            if (!text.empty() && sheet.hiddenColumns.count(column) == 0)
                PutCell(row, column, text);
        }
        sheet.rows.push_back(std::move(row));
    }
    for (const xmlNode* m = FirstChild(FirstChild(root, "mergeCells"), "mergeCell"); m != nullptr;
         m = m->next) {
        if (!IsElement(m, "mergeCell"))
            continue;
        const std::string ref = Attribute(m, "ref");
        const auto colon = ref.find(':');
        std::size_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        if (colon != std::string::npos && CellReference(ref.substr(0, colon), c1, r1) &&
            CellReference(ref.substr(colon + 1), c2, r2) && r2 > r1)
            sheet.merges.push_back({r1, r2, c1});
    }
    return sheet;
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
    const std::vector<std::string> strings = SharedStrings(zip);
    std::vector<Sheet> sheets;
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
        sheets.push_back(ReadSheet(zip.Member(path), Attribute(s, "name"), strings));
    }
    if (!ReadSheets(sheets, options, result))
        throw ReadError(Msg("no sheet of the workbook holds a five-digit code"));
}

} // namespace okonh::readers::detail
