// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Word's document (Office Open XML): its tables, with cells spanning columns (gridSpan) and rows
// (vMerge); a document without a table of codes is read as text, a paragraph a line.
#include "Documents.h"
#include "Sheet.h"
#include "Xml.h"
#include "Zip.h"
#include "okonh/Messages.h"

namespace okonh::readers::detail {
namespace {

constexpr std::size_t kMostSpan = 64;

// Text of runs: w:t, tabs, breaks; deleted text (w:delText) and nested tables are left out.
void AppendRuns(const xmlNode* node, std::string& out, bool breaksLines) {
    for (const xmlNode* n = node->children; n != nullptr; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (IsElement(n, "t")) {
            for (const xmlNode* t = n->children; t != nullptr; t = t->next)
                if ((t->type == XML_TEXT_NODE || t->type == XML_CDATA_SECTION_NODE) &&
                    t->content != nullptr)
                    out += reinterpret_cast<const char*>(t->content);
        } else if (IsElement(n, "tab")) {
            out += '\t';
        } else if (IsElement(n, "br") || IsElement(n, "cr")) {
            out += breaksLines ? '\n' : ' ';
        } else if (IsElement(n, "noBreakHyphen")) {
            out += '-';
        } else if (IsElement(n, "tbl") || IsElement(n, "del") || IsElement(n, "pPr") ||
                   IsElement(n, "rPr") || IsElement(n, "instrText") ||
                   IsElement(n, "footnoteReference")) {
            continue;
        } else {
            AppendRuns(n, out, breaksLines);
        }
    }
}

struct Reading {
    Sheet sheet;
    std::size_t row = 0;
    std::vector<std::string> paragraphs;
    // Per column, the row whose cell a vMerge continues, else 0.
    std::vector<std::size_t> mergeTop;
    std::size_t cells = 0;
};

void ReadCell(const xmlNode* tc, Row& row, std::size_t& column, Reading& at) {
    const xmlNode* pr = FirstChild(tc, "tcPr");
    const std::size_t span = ParseCount(Attribute(FirstChild(pr, "gridSpan"), "val"), 1, kMostSpan);
    const xmlNode* vMerge = FirstChild(pr, "vMerge");
    const std::string merge = Attribute(vMerge, "val");
    const bool continues = vMerge != nullptr && merge != "restart";
    if (at.mergeTop.size() <= column)
        at.mergeTop.resize(column + 1, 0);
    std::size_t& top = at.mergeTop[column];
    if (continues && top != 0) {
        at.sheet.merges.push_back({top, at.row, column});
    } else {
        top = vMerge != nullptr ? at.row : 0;
        std::string text;
        for (const xmlNode* p = tc->children; p != nullptr; p = p->next)
            if (IsElement(p, "p") || IsElement(p, "sdt") || IsElement(p, "customXml")) {
                if (!text.empty())
                    text += ' ';
                AppendRuns(p, text, false);
            }
        if (!text.empty())
            PutCell(row, column, text);
    }
    CheckBound(at.cells += span, kMostFields, OKONH_N_("cells"));
    column += span;
}

void ReadRow(const xmlNode* tr, Reading& at) {
    Row row;
    row.line = ++at.row;
    std::size_t column = 0;
    const auto cells = [&](const xmlNode* parent, const auto& self) -> void {
        for (const xmlNode* c = parent->children; c != nullptr; c = c->next) {
            if (IsElement(c, "tc"))
                ReadCell(c, row, column, at);
            else if (IsElement(c, "sdt") || IsElement(c, "sdtContent") || IsElement(c, "customXml"))
                self(c, self);
        }
    };
    cells(tr, cells);
    // A vMerge run ends at a row without a continuation in its column.
    for (std::size_t c = column; c < at.mergeTop.size(); ++c)
        at.mergeTop[c] = 0;
    at.sheet.rows.push_back(std::move(row));
}

// Paragraphs and rows are each built as a tree of their own and let go once read: the document's
// tree costs several times its text.
void ReadBody(XmlStream& xml, Reading& at, EarlyBound& early) {
    const auto row = [&] {
        ReadRow(xml.Expand(), at);
        early.Count(at.sheet.rows.back());
        if (early.Due())
            early.Try({at.sheet});
        xml.Skip();
    };
    Children(xml, [&] {
        if (xml.IsElement("p")) {
            std::string text;
            AppendRuns(xml.Expand(), text, true);
            at.paragraphs.push_back(std::move(text));
            xml.Skip();
        } else if (xml.IsElement("tbl")) {
            at.mergeTop.clear();
            Enter(xml, [&] {
                if (xml.IsElement("tr")) {
                    row();
                } else if (xml.IsElement("sdt") || xml.IsElement("customXml")) {
                    ReadBody(xml, at, early);
                    xml.Read();
                } else {
                    xml.Skip();
                }
            });
        } else if (xml.IsElement("tr")) {
            row();
        } else if (xml.IsElement("sdt") || xml.IsElement("sdtContent") ||
                   xml.IsElement("customXml") || xml.IsElement("ins")) {
            ReadBody(xml, at, early);
            xml.Read();
        } else {
            xml.Skip();
        }
    });
}

} // namespace

void ReadDocx(std::string_view bytes, const ReadOptions& options, ReadResult& result) {
    ZipArchive zip(bytes);
    if (!zip.Has("word/document.xml"))
        throw ReadError(Msg("not a Word document (DOCX): the archive has no word/document.xml"));
    result.encoding = TextEncoding::Utf8;
    // Unpacked and parsed as it is read, and ended early when it cannot be stored.
    ZipArchive::Stream member = zip.Open("word/document.xml");
    XmlStream xml([&member](char* buffer, std::size_t size) { return member.Read(buffer, size); },
                  Msg("the document"));
    EarlyBound early(options);
    Reading at;
    at.sheet.name = "document";
    WalkDocument(xml, [&] {
        bool body = false;
        Enter(xml, [&] {
            if (body || !xml.IsElement("body"))
                return void(xml.Skip());
            body = true;
            ReadBody(xml, at, early);
            xml.Read();
        });
    });
    // The tables of a document are one table cut by pages or headings.
    std::vector<Sheet> tables{std::move(at.sheet)};
    if (!ReadSheets(tables, options, result))
        ReadDocumentText(ParagraphLines(at.paragraphs), options, result);
}

} // namespace okonh::readers::detail
