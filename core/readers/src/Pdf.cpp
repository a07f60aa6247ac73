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

// The columns of a page's part of a table: where every line of it leaves a blank. Words in
// running text leave one blank between them, and a few lines may leave it at the same place by
// chance; a column keeps apart from the one before by more than one blank on some line, or
// starts a line. Where a cell is full, the layout keeps one blank before the next column and
// starts its text a place early.
std::vector<std::size_t> PageColumns(const std::vector<const std::string*>& lines,
                                     std::size_t codeColumn) {
    std::size_t width = 0;
    for (const std::string* t : lines)
        width = std::max(width, t->size());
    std::vector<std::size_t> apart(width + 1, 0);
    for (const std::string* line : lines) {
        const std::string& t = *line;
        for (std::size_t c = codeColumn + 6, inkBefore = kNone; c < t.size(); ++c) {
            if (t[c - 1] != ' ')
                inkBefore = c - 1;
            else if (t[c] != ' ' && (inkBefore == kNone || c - inkBefore > 2))
                ++apart[c];
        }
    }
    const auto leaves = [&](std::size_t c) {
        return std::all_of(lines.begin(), lines.end(), [&](const std::string* t) {
            return c - 1 >= t->size() || (*t)[c - 1] == ' ' || (*t)[c - 2] == ' ';
        });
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
    return starts;
}

// A line keeps to the columns when it leaves a blank before each (or starts a place early).
bool KeepsToColumns(const std::string& line, const std::vector<std::size_t>& starts) {
    return std::all_of(starts.begin() + 1, starts.end(), [&](std::size_t c) {
        return c - 1 >= line.size() || line[c - 1] == ' ' || line[c - 2] == ' ';
    });
}

// A table as the pages lay it out, its cells' texts wrapped within their columns: the rows
// begin at the lines that begin with a code in the codes' column, and the lines below a code
// line go on with its cells (a cell merged down, a list wrapped, on the next page too). Each
// page places its characters on a grid of its own, so each page's columns are its own. Text
// before and after the table is left to itself, and so is a page's own text (a number, a
// running title): after a blank line or a page's start, a line that begins off the columns.
// False when no page shows a column beyond the code's but one, as a text whose columns were
// collapsed to single blanks: the text reader knows that layout.
bool ReadLaidOutTable(const std::vector<TextLine>& lines, const std::vector<std::size_t>& pages,
                      const ReadOptions& options, ReadResult& result) {
    std::vector<std::string> text;
    text.reserve(lines.size());
    for (const TextLine& line : lines) {
        std::string t = line.text;
        std::replace(t.begin(), t.end(), '\t', ' ');
        while (!t.empty() && t.back() == ' ')
            t.pop_back();
        text.push_back(std::move(t));
    }
    // Per page: its lines [pageFrom, pageTo) and the column its codes keep.
    std::vector<std::size_t> pageOf(text.size(), 0);
    std::vector<std::size_t> codeColumn(pages.size(), kNone);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::size_t to = p + 1 < pages.size() ? pages[p + 1] : text.size();
        std::map<std::size_t, std::size_t> columns;
        for (std::size_t i = pages[p]; i < to; ++i) {
            pageOf[i] = p;
            if (const std::size_t at = CodeAt(text[i]); at != kNone)
                ++columns[at];
        }
        if (!columns.empty())
            codeColumn[p] =
                std::max_element(columns.begin(), columns.end(), [](const auto& a, const auto& b) {
                    return a.second < b.second;
                })->first;
        else if (p > 0)
            codeColumn[p] = codeColumn[p - 1];
    }
    const auto isRecord = [&](std::size_t i) {
        return CodeAt(text[i]) != kNone && CodeAt(text[i]) == codeColumn[pageOf[i]];
    };
    std::size_t first = 0;
    while (first < text.size() && !isRecord(first))
        ++first;
    if (first == text.size())
        return false;
    std::size_t last = text.size() - 1;
    while (!isRecord(last))
        --last;
    const auto leftOfCodes = [&](std::size_t i) {
        return FirstInk(text[i]) != kNone && codeColumn[pageOf[i]] != kNone &&
               FirstInk(text[i]) <= codeColumn[pageOf[i]];
    };
    // The table ends before the first line after the last record that stands as far left as
    // codes, the text after it; a page's first line may be the header repeated, and the last
    // list go on below it. A line off the columns after a blank is left out below.
    std::size_t end = last + 1;
    bool pageTop = false;
    for (std::size_t i = last + 1; i < text.size(); ++i) {
        pageTop = pageTop || pageOf[i] != pageOf[i - 1];
        if (FirstInk(text[i]) == kNone)
            continue;
        if (leftOfCodes(i) && !pageTop)
            break;
        pageTop = false;
        end = i + 1;
    }
    std::vector<bool> detached(text.size(), false);
    for (std::size_t i = first + 1; i < end; ++i)
        detached[i] = !text[i].empty() && !leftOfCodes(i) && !isRecord(i) &&
                      (pageOf[i] != pageOf[i - 1] || text[i - 1].empty() || detached[i - 1]);

    std::vector<std::vector<std::size_t>> starts(pages.size());
    bool anyColumns = false;
    for (std::size_t p = pageOf[first]; p <= pageOf[end - 1]; ++p) {
        std::vector<const std::string*> part;
        for (std::size_t i = std::max(first, pages[p]); i < end && pageOf[i] == p; ++i)
            if (!detached[i] && !text[i].empty())
                part.push_back(&text[i]);
        if (codeColumn[p] == kNone || part.empty())
            continue;
        starts[p] = PageColumns(part, codeColumn[p]);
        anyColumns = anyColumns || starts[p].size() >= 3;
    }
    if (!anyColumns)
        return false;
    // A page too short to show its columns (one record, no list) keeps those of the page
    // before or after, when its lines keep to them and its codes stand as theirs do.
    for (std::size_t p = pageOf[first]; p <= pageOf[end - 1]; ++p) {
        if (starts[p].size() >= 3 || codeColumn[p] == kNone)
            continue;
        std::vector<std::size_t> borrowed;
        for (std::size_t q = p; q-- > pageOf[first] && borrowed.empty();)
            if (starts[q].size() >= 3 && codeColumn[q] == codeColumn[p])
                borrowed = starts[q];
        for (std::size_t q = p + 1; q <= pageOf[end - 1] && borrowed.empty(); ++q)
            if (starts[q].size() >= 3 && codeColumn[q] == codeColumn[p])
                borrowed = starts[q];
        if (borrowed.empty())
            return false;
        for (std::size_t i = std::max(first, pages[p]); i < end && pageOf[i] == p; ++i)
            if (!detached[i] && !KeepsToColumns(text[i], borrowed))
                return false;
        starts[p] = borrowed;
    }

    Sheet sheet;
    sheet.name = "document";
    const auto row = [&](std::size_t i, const std::vector<std::size_t>& columns) {
        Row r;
        r.line = lines[i].number;
        r.cells = CutAt(text[i], columns);
        r.lossy = lines[i].lossy;
        return r;
    };
    // The header: the line just above the first record, when it keeps to the columns. A line
    // of the text above the table does not, and its words cut at the columns would name them
    // wrongly ("перечень" over the names).
    std::size_t header = first;
    while (header > pages[pageOf[first]] && FirstInk(text[header - 1]) == kNone)
        --header;
    const std::vector<std::size_t>& firstColumns = starts[pageOf[first]];
    std::vector<std::string> headerCells;
    if (header > pages[pageOf[first]] && KeepsToColumns(text[header - 1], firstColumns)) {
        sheet.rows.push_back(row(header - 1, firstColumns));
        headerCells = sheet.rows.back().cells;
    }
    for (std::size_t i = first; i < end; ++i) {
        const std::size_t at = FirstInk(text[i]);
        const std::vector<std::size_t>& columns = starts[pageOf[i]];
        if (at == kNone || columns.empty())
            continue;
        if (isRecord(i) || leftOfCodes(i)) {
            Row r = row(i, columns);
            if (!isRecord(i) && r.cells == headerCells)
                continue; // the header repeated on a new page
            sheet.rows.push_back(std::move(r));
            CheckBound(sheet.rows.size(), kMostLines, OKONH_N_("lines"));
            continue;
        }
        if (detached[i] && std::find(columns.begin(), columns.end(), at) == columns.end() &&
            std::find(columns.begin(), columns.end(), at + 1) == columns.end())
            continue;
        Row& into = sheet.rows.back();
        const std::vector<std::string> cells = CutAt(text[i], columns);
        // A row going on at the top of a page that shows more columns than the row's own page:
        // its cells are this page's, so the row takes the columns it lacks.
        if (into.cells.size() < cells.size())
            into.cells.resize(cells.size());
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
    std::vector<std::size_t> pageStarts;
    bool anyText = false;
    for (int i = 0; i < pages; ++i) {
        pageStarts.push_back(lines.size());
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
    if (options.layout == Layout::Names ||
        !ReadLaidOutTable(textLines, pageStarts, options, result))
        ReadDocumentText(textLines, options, result);
}

} // namespace okonh::readers::detail
