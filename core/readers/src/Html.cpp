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

// One row of a table: its cells, spans, and whether it holds a code.
void CollectRow(const xmlNode* n, Table& table) {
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
    const bool hasCode = std::any_of(row.cells.begin(), row.cells.end(), [&table](const auto& c) {
        return IsLayoutCell(CleanText(c), *table.options);
    });
    table.codes += hasCode ? 1 : 0;
    table.rows.push_back(std::move(row));
}

// The page's tables, taken while the parser builds the page: a row once its end tag is read,
// then dropped from the page unless a cell around it still needs its text. The parsed page so
// never holds more than the rows being read, where it would hold the whole page, several times
// its size. A row belongs to the nearest table around it, unless it stands inside another row;
// the tables come in the order they begin.
struct Collector {
    const ReadOptions* options = nullptr;
    std::vector<Table> tables;
    std::vector<std::pair<const xmlNode*, std::size_t>> open; // tables begun, not ended
    startElementSAXFunc start = nullptr;                      // the page builder's own
    endElementSAXFunc end = nullptr;
};

Collector& CollectorOf(void* context) {
    return *static_cast<Collector*>(static_cast<htmlParserCtxtPtr>(context)->_private);
}

void ElementStart(void* context, const xmlChar* name, const xmlChar** attributes) {
    Collector& c = CollectorOf(context);
    c.start(context, name, attributes);
    const xmlNode* node = static_cast<htmlParserCtxtPtr>(context)->node;
    if (node != nullptr && Named(node, "table")) {
        c.tables.emplace_back();
        c.tables.back().options = c.options;
        c.open.emplace_back(node, c.tables.size() - 1);
    }
}

void ElementEnd(void* context, const xmlChar* name) {
    Collector& c = CollectorOf(context);
    xmlNode* node = static_cast<htmlParserCtxtPtr>(context)->node;
    const bool closes = node != nullptr && node->type == XML_ELEMENT_NODE &&
                        node->name != nullptr && xmlStrEqual(node->name, name);
    bool drop = false;
    if (closes && Named(node, "tr")) {
        const xmlNode* up = node->parent;
        while (up != nullptr && !Named(up, "table") && !Named(up, "tr"))
            up = up->parent;
        if (up != nullptr && Named(up, "table"))
            for (auto it = c.open.rbegin(); it != c.open.rend(); ++it)
                if (it->first == up) {
                    CollectRow(node, c.tables[it->second]);
                    break;
                }
        drop = true;
        for (up = node->parent; up != nullptr && drop; up = up->parent)
            drop = !Named(up, "td") && !Named(up, "th") && !Named(up, "tr");
    } else if (closes && Named(node, "table") && !c.open.empty() && c.open.back().first == node) {
        c.open.pop_back();
    }
    c.end(context, name);
    if (drop) {
        xmlUnlinkNode(node);
        xmlFreeNode(node);
        // The builder appends text to the last child by lengths it keeps for it; with the row
        // gone the last child may be an earlier text, which it must append to afresh.
        auto* parser = static_cast<htmlParserCtxtPtr>(context);
        parser->nodelen = 0;
        parser->nodemem = 0;
    }
}

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

struct ParserFree {
    void operator()(htmlParserCtxt* parser) const { htmlFreeParserCtxt(parser); }
};

// The page as the parser reads it, a block at a time and in UTF-8: given the whole page it would
// first copy it, and a page in an 8-bit encoding would be held converted as well.
struct PageReader {
    std::string_view rest;
    TextEncoding encoding;
};

int ReadPagePiece(void* context, char* buffer, int size) {
    auto& page = *static_cast<PageReader*>(context);
    const auto room = static_cast<std::size_t>(std::max(size, 0));
    if (page.encoding == TextEncoding::Utf8) {
        const std::size_t n = std::min(page.rest.size(), room);
        std::memcpy(buffer, page.rest.data(), n);
        page.rest.remove_prefix(n);
        return static_cast<int>(n);
    }
    // One byte is one character and takes at most three bytes in UTF-8.
    const std::size_t take = std::max<std::size_t>(room / 3, 1);
    const std::string utf8 = ToUtf8(page.rest.substr(0, take), page.encoding);
    if (utf8.size() > room)
        return -1;
    page.rest.remove_prefix(std::min(page.rest.size(), take));
    std::memcpy(buffer, utf8.data(), utf8.size());
    return static_cast<int>(utf8.size());
}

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

void ReadHtml(std::string_view bytes, const ReadOptions& options, ReadResult& result, Owned owned) {
    // The parser's global state is set up once, before any thread can race to do it.
    static std::once_flag initialised;
    std::call_once(initialised, xmlInitParser);
    result.encoding = PageEncoding(bytes, options);
    // The parser is given UTF-8 and told to ignore what the page says, so both agree.
    if (result.encoding == TextEncoding::Utf8 &&
        FirstMalformedUtf8(bytes) != std::string_view::npos)
        ToUtf8(bytes, result.encoding); // throws, naming the line
    // Each tag becomes a node of the parsed page, and each node costs far more than its bytes.
    CheckBound(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '<')), kMostFields,
               OKONH_N_("tags"));
    PageReader page{bytes, result.encoding};
    const std::unique_ptr<htmlParserCtxt, ParserFree> parser(htmlNewParserCtxt());
    if (!parser || parser->sax == nullptr)
        throw ReadError(Msg("the web page cannot be read"));
    Collector collector;
    collector.options = &options;
    collector.start = parser->sax->startElement;
    collector.end = parser->sax->endElement;
    parser->sax->startElement = ElementStart;
    parser->sax->endElement = ElementEnd;
    parser->_private = &collector;
    std::unique_ptr<xmlDoc, DocFree> doc(
        htmlCtxtReadIO(parser.get(), ReadPagePiece, nullptr, &page, nullptr, "UTF-8",
                       HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                           HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC));
    if (!doc || xmlDocGetRootElement(doc.get()) == nullptr)
        throw ReadError(Msg("the web page cannot be read"));
    // The rows hold their texts: the file and what is left of the parsed page can go.
    doc.reset();
    owned.Release();
    std::vector<Table>& tables = collector.tables;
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
