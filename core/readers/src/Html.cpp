// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Formats.h"
#include "Grid.h"
#include "okonh/Encoding.h"
#include "okonh/Messages.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <memory>
#include <mutex>

namespace okonh::readers::detail {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

// The charset a <meta> tag names near the top of the page, or empty.
std::string MetaCharset(std::string_view bytes) {
    const std::string head = Lower(bytes.substr(0, 16 * 1024));
    const auto at = head.find("charset=");
    if (at == std::string::npos)
        return {};
    std::size_t i = at + 8;
    while (i < head.size() && (head[i] == '"' || head[i] == '\'' || head[i] == ' '))
        ++i;
    std::size_t end = i;
    while (end < head.size() && (std::isalnum(static_cast<unsigned char>(head[end])) ||
                                 head[end] == '-' || head[end] == '_'))
        ++end;
    return head.substr(i, end - i);
}

TextEncoding PageEncoding(std::string_view bytes, const ReadOptions& options) {
    if (options.encoding != TextEncoding::Auto)
        return options.encoding;
    // Valid UTF-8 is UTF-8 whatever the page says; else the meta tag, else the detector.
    if (IsWellFormedUtf8(bytes))
        return TextEncoding::Utf8;
    const std::string meta = MetaCharset(bytes);
    TextEncoding stated = TextEncoding::Auto;
    if (!meta.empty() && (ParseEncodingName(meta, stated) || meta == "x-cp1251" ||
                          meta == "windows1251" || meta == "cp-866")) {
        if (stated == TextEncoding::Auto)
            stated = meta.find("866") != std::string::npos ? TextEncoding::Cp866
                                                           : TextEncoding::Windows1251;
        if (stated != TextEncoding::Utf8) {
            CheckStatedEncoding(bytes, stated, OKONH_N_("the page's meta tag"));
            return stated;
        }
    }
    return DetectEncoding(bytes);
}

bool Named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && node->name != nullptr &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// A cell's text; a line break or a block inside it parts the words as on the screen.
void AppendText(const xmlNode* node, std::string& out) {
    for (const xmlNode* n = node->children; n != nullptr; n = n->next) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            if (n->content != nullptr)
                out += reinterpret_cast<const char*>(n->content);
        } else if (n->type == XML_ELEMENT_NODE && !Named(n, "script") && !Named(n, "style")) {
            const bool block = Named(n, "br") || Named(n, "p") || Named(n, "div") ||
                               Named(n, "li") || Named(n, "table") || Named(n, "tr") ||
                               Named(n, "td") || Named(n, "th");
            if (block)
                out += ' ';
            AppendText(n, out);
            if (block)
                out += ' ';
        }
    }
}

struct Table {
    const ReadOptions* options = nullptr;
    std::vector<Row> rows;
    std::size_t codes = 0;
    // For each column, how many more rows a cell above spans into it.
    std::vector<long> spannedRows;
};

long Span(const xmlNode* cell, const char* attribute, long most) {
    long span = 1;
    if (xmlChar* value = xmlGetProp(cell, reinterpret_cast<const xmlChar*>(attribute))) {
        span = std::clamp(std::strtol(reinterpret_cast<const char*>(value), nullptr, 10), 1L, most);
        xmlFree(value);
    }
    return span;
}

void CollectRows(const xmlNode* node, Table& table) {
    for (const xmlNode* n = node->children; n != nullptr; n = n->next) {
        if (n->type != XML_ELEMENT_NODE || Named(n, "table"))
            continue; // a nested table is a table of its own
        if (!Named(n, "tr")) {
            CollectRows(n, table);
            continue;
        }
        Row row;
        row.line = static_cast<std::size_t>(std::max(0L, xmlGetLineNo(n)));
        auto& spanned = table.spannedRows;
        // A cell spanning rows from above stands empty in this one, so that the cells after it
        // keep their columns (and a record whose texts go on below is seen to).
        const auto skipSpanned = [&] {
            while (row.cells.size() < spanned.size() && spanned[row.cells.size()] > 0) {
                --spanned[row.cells.size()];
                row.spanned.resize(row.cells.size() + 1, false);
                row.spanned.back() = true;
                row.cells.emplace_back();
            }
        };
        for (const xmlNode* cell = n->children; cell != nullptr; cell = cell->next) {
            if (!Named(cell, "td") && !Named(cell, "th"))
                continue;
            skipSpanned();
            std::string utf8;
            AppendText(cell, utf8);
            std::string text = Utf8ToCp1251(utf8);
            row.lossy = row.lossy || !HasCp1251Form(utf8);
            // Spanned columns keep the cells after them in their places.
            const long columns = Span(cell, "colspan", 64);
            const long rows = Span(cell, "rowspan", 1000);
            for (long k = 0; k < columns; ++k) {
                const std::size_t column = row.cells.size();
                if (column >= spanned.size())
                    spanned.resize(column + 1, 0);
                spanned[column] = rows - 1;
                if (k == 0)
                    row.cells.push_back(std::move(text));
                else
                    row.cells.emplace_back();
            }
        }
        skipSpanned();
        const bool hasCode =
            std::any_of(row.cells.begin(), row.cells.end(), [&table](const auto& c) {
                return IsLayoutCell(CleanText(c), *table.options);
            });
        table.codes += hasCode ? 1 : 0;
        table.rows.push_back(std::move(row));
    }
}

void FindTables(const xmlNode* node, const ReadOptions& options, std::vector<Table>& tables) {
    for (const xmlNode* n = node; n != nullptr; n = n->next) {
        if (Named(n, "table")) {
            tables.emplace_back();
            tables.back().options = &options;
            CollectRows(n, tables.back());
        }
        if (n->children != nullptr)
            FindTables(n->children, options, tables);
    }
}

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

} // namespace

bool LooksLikeHtml(std::string_view bytes) {
    std::size_t i = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (i < bytes.size() &&
           (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    if (i >= bytes.size() || bytes[i] != '<')
        return false;
    // A page without a table is a page still: read as a published text, its markup and
    // entities would go into the records.
    const std::string lower = Lower(bytes);
    return lower.find("<table") != std::string::npos ||
           lower.find("<!doctype html") != std::string::npos ||
           lower.find("<html") != std::string::npos || lower.find("<body") != std::string::npos;
}

void ReadHtml(std::string_view bytes, const ReadOptions& options, ReadResult& result) {
    // The parser's global state is set up once, before any thread can race to do it.
    static std::once_flag initialised;
    std::call_once(initialised, xmlInitParser);
    result.encoding = PageEncoding(bytes, options);
    // The parser is given UTF-8 and told to ignore what the page says, so both agree.
    // A page in UTF-8 is parsed where it lies; another is converted first.
    std::string converted;
    if (result.encoding != TextEncoding::Utf8 ||
        FirstMalformedUtf8(bytes) != std::string_view::npos)
        converted = ToUtf8(bytes, result.encoding); // throws for malformed UTF-8
    const std::string_view utf8 =
        result.encoding == TextEncoding::Utf8 ? bytes : std::string_view(converted);
    if (utf8.size() > static_cast<std::size_t>(INT32_MAX))
        throw ReadError(Msg("the page is too large"));
    // Each tag becomes a node of the parsed page, and each node costs far more than its bytes.
    CheckBound(static_cast<std::size_t>(std::count(utf8.begin(), utf8.end(), '<')), kMostFields,
               OKONH_N_("tags"));
    std::unique_ptr<xmlDoc, DocFree> doc(
        htmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                       HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                           HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC));
    converted.clear();
    converted.shrink_to_fit();
    if (!doc || xmlDocGetRootElement(doc.get()) == nullptr)
        throw ReadError(Msg("the web page cannot be read"));
    std::vector<Table> tables;
    FindTables(xmlDocGetRootElement(doc.get()), options, tables);
    // The rows hold their texts: the parsed page can go before they are read.
    doc.reset();
    const auto best =
        std::max_element(tables.begin(), tables.end(),
                         [](const Table& a, const Table& b) { return a.codes < b.codes; });
    if ((best == tables.end() || best->codes == 0) && options.sink != nullptr)
        throw ReadError(Msg("the page holds no table of codes"));
    if (best == tables.end() || best->codes == 0)
        throw ReadError(Msg("the page holds no table with five-digit codes; where it shows the "
                            "classifier as text, save it from the browser as text and import "
                            "that"));
    ReadRows(std::move(best->rows), {}, options, result);
}

} // namespace okonh::readers::detail
