// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// PDF documents with a text layer, through poppler's C++ interface: each page's text in its
// physical layout, so that the columns of a table stay apart as blanks, then the text reader.
#include "Documents.h"
#include "Grid.h"
#include "PublishedText.h"
#include "Sheet.h"
#include "okonh/Messages.h"
#include "okonh/Text.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

namespace okonh::readers::detail {
namespace {

// A classifier runs to some dozens of pages; this leaves room many times over.
constexpr int kMostPages = 5000;

void Quiet(const std::string&, void*) {}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

std::size_t FirstInk(const std::string& line) {
    const auto at = line.find_first_not_of(' ');
    return at == std::string::npos ? kNone : at;
}

// Where a line's code stands when it begins with one: five digits, then a blank or the end.
std::size_t CodeAt(const std::string& line) {
    const std::size_t at = FirstInk(line);
    if (at == kNone || at + 5 > line.size() || !IsCode(line.substr(at, 5)) ||
        (at + 5 < line.size() && line[at + 5] != ' '))
        return kNone;
    return at;
}

std::string Squeezed(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (c != ' ' || (!out.empty() && out.back() != ' '))
            out += c;
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// A line cut at the columns' starts, or a place before one where the text starts early.
std::vector<std::string> CutAt(const std::string& line, const std::vector<std::size_t>& starts) {
    const auto cut = [&](std::size_t k) {
        if (k == 0)
            return std::size_t{0};
        if (k == starts.size())
            return line.size();
        const std::size_t c = starts[k];
        return c - 1 < line.size() && line[c - 1] != ' ' ? c - 1 : c;
    };
    std::vector<std::string> cells(starts.size());
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t from = cut(k);
        const std::size_t to = cut(k + 1);
        if (from < line.size() && from < to)
            cells[k] = Squeezed(line.substr(from, std::min(to, line.size()) - from));
    }
    return cells;
}

// A table as the page lays it out, its cells' texts wrapped within their columns: the columns
// are where every line of the table leaves a blank, the rows begin at the lines that begin
// with a code in the codes' column, and the lines below a code line go on with its cells (a
// cell merged down, a list wrapped). Text before and after the table is left to itself. False
// when the lines show no column beyond the code's but one, as a text whose columns were
// collapsed to single blanks: the text reader knows that layout.
bool ReadLaidOutTable(const std::vector<TextLine>& lines, const ReadOptions& options,
                      ReadResult& result) {
    std::vector<std::string> text;
    text.reserve(lines.size());
    std::map<std::size_t, std::size_t> codeColumns;
    for (const TextLine& line : lines) {
        std::string t = line.text;
        std::replace(t.begin(), t.end(), '\t', ' ');
        while (!t.empty() && t.back() == ' ')
            t.pop_back();
        if (const std::size_t at = CodeAt(t); at != kNone)
            ++codeColumns[at];
        text.push_back(std::move(t));
    }
    if (codeColumns.empty())
        return false;
    const std::size_t codeColumn =
        std::max_element(codeColumns.begin(), codeColumns.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    const auto isRecord = [&](std::size_t i) { return CodeAt(text[i]) == codeColumn; };
    std::size_t first = 0;
    while (!isRecord(first))
        ++first;
    std::size_t last = text.size() - 1;
    while (!isRecord(last))
        --last;
    // The last record goes on to a blank line or to a line that stands as far left as codes.
    std::size_t end = last + 1;
    while (end < text.size() && FirstInk(text[end]) != kNone && FirstInk(text[end]) > codeColumn &&
           CodeAt(text[end]) == kNone)
        ++end;

    // A line after a blank one that begins off the columns is the page's own (a number, a
    // running title) and no part of the table; the columns are found without such lines.
    std::vector<bool> detached(text.size(), false);
    for (std::size_t i = first + 1; i < end; ++i)
        detached[i] = !text[i].empty() && FirstInk(text[i]) > codeColumn && !isRecord(i) &&
                      (text[i - 1].empty() || detached[i - 1]);
    std::size_t width = 0;
    for (std::size_t i = first; i < end; ++i)
        if (!detached[i])
            width = std::max(width, text[i].size());
    // A column begins after a blank that every line leaves. Words in running text leave one
    // blank between them, and a few lines may leave it at the same place by chance; a column
    // keeps apart from the one before by more than one blank on some line, or starts a line.
    // Where a cell is full, the layout keeps one blank before the next column and starts its
    // text a place early.
    std::vector<std::size_t> apart(width + 1, 0);
    for (std::size_t i = first; i < end; ++i) {
        if (detached[i])
            continue;
        const std::string& t = text[i];
        for (std::size_t c = codeColumn + 6, inkBefore = kNone; c < t.size(); ++c) {
            if (t[c - 1] != ' ')
                inkBefore = c - 1;
            else if (t[c] != ' ' && (inkBefore == kNone || c - inkBefore > 2))
                ++apart[c];
        }
    }
    const auto leaves = [&](std::size_t c) { // every line leaves a blank just before c
        for (std::size_t i = first; i < end; ++i)
            if (!detached[i] && c - 1 < text[i].size() && text[i][c - 1] != ' ' &&
                text[i][c - 2] != ' ')
                return false;
        return true;
    };
    std::vector<std::size_t> starts{codeColumn};
    for (std::size_t c = codeColumn + 6; c < width; ++c) {
        if (apart[c] == 0 || !leaves(c))
            continue;
        if (starts.back() + 1 == c && apart[starts.back()] >= apart[c])
            continue;
        if (starts.back() + 1 == c)
            starts.back() = c;
        else
            starts.push_back(c);
    }
    if (starts.size() < 3)
        return false;

    Sheet sheet;
    sheet.name = "document";
    const auto row = [&](std::size_t i) {
        Row r;
        r.line = lines[i].number;
        r.cells = CutAt(text[i], starts);
        r.lossy = lines[i].lossy;
        return r;
    };
    // The header: the line just above the first record.
    std::size_t header = first;
    while (header > 0 && FirstInk(text[header - 1]) == kNone)
        --header;
    std::vector<std::string> headerCells;
    if (header > 0) {
        sheet.rows.push_back(row(header - 1));
        headerCells = sheet.rows.back().cells;
    }
    for (std::size_t i = first; i < end; ++i) {
        const std::size_t at = FirstInk(text[i]);
        if (at == kNone)
            continue;
        if (isRecord(i) || at <= codeColumn) {
            Row r = row(i);
            if (!isRecord(i) && r.cells == headerCells)
                continue; // the header repeated on a new page
            sheet.rows.push_back(std::move(r));
            CheckBound(sheet.rows.size(), kMostLines, OKONH_N_("lines"));
            continue;
        }
        if (detached[i] && std::find(starts.begin(), starts.end(), at) == starts.end())
            continue;
        Row& into = sheet.rows.back();
        const std::vector<std::string> cells = CutAt(text[i], starts);
        for (std::size_t k = 0; k < cells.size(); ++k)
            AppendPiece(into.cells[k], cells[k]);
        into.lossy = into.lossy || lines[i].lossy;
    }
    std::vector<Sheet> tables{std::move(sheet)};
    return ReadSheets(tables, options, result);
}

} // namespace

bool LooksLikePdf(std::string_view bytes) {
    return bytes.substr(0, 1024).find("%PDF-") != std::string_view::npos;
}

void ReadPdf(std::string_view bytes, const ReadOptions& options, ReadResult& result) {
    // poppler writes its complaints about damaged files to standard error otherwise.
    static std::once_flag quiet;
    std::call_once(quiet, [] { poppler::set_debug_error_function(Quiet, nullptr); });
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        throw ReadError(Msg("the PDF document is too large"));
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    if (!document)
        throw ReadError(Msg("the PDF document is damaged and cannot be read"));
    if (document->is_locked())
        throw ReadError(Msg("the PDF document is protected by a password: save it without one"));
    result.encoding = TextEncoding::Utf8;
    const int pages = document->pages();
    if (pages > kMostPages)
        throw ReadError(Msg("the PDF document has more than %1$s pages, far more than the "
                            "classifier takes",
                            kMostPages));
    std::vector<std::string> lines;
    bool anyText = false;
    for (int i = 0; i < pages; ++i) {
        std::unique_ptr<poppler::page> page(document->create_page(i));
        if (!page)
            continue;
        const poppler::byte_array utf8 =
            page->text(page->page_rect(), poppler::page::physical_layout).to_utf8();
        std::string text(utf8.begin(), utf8.end());
        for (std::size_t from = 0; from <= text.size();) {
            auto end = text.find_first_of("\n\f", from);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(from, end - from);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            anyText = anyText || line.find_first_not_of(" \t") != std::string::npos;
            lines.push_back(std::move(line));
            CheckBound(lines.size(), kMostLines, OKONH_N_("lines"));
            from = end + 1;
        }
    }
    if (!anyText)
        throw ReadError(Msg("the PDF document has no text layer, only pictures of its pages (a "
                            "scan): its text would have to be recognised first"));
    const std::vector<TextLine> textLines = ParagraphLines(lines);
    if (options.layout == Layout::Names || !ReadLaidOutTable(textLines, options, result))
        ReadDocumentText(textLines, options, result);
}

} // namespace okonh::readers::detail
