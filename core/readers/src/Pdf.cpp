// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// PDF documents with a text layer, through poppler's C++ interface: each page's text in its
// physical layout, so that the columns of a table stay apart as blanks, then the text reader.
#include "Documents.h"
#include "Grid.h"
#include "PublishedText.h"
#include "Sheet.h"
#include "okonh/Encoding.h"
#include "okonh/Messages.h"
#include "okonh/Text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>
#include <set>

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

std::size_t CharCount(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// A word of a laid-out line: where it starts, in characters, and where it stands on the page.
struct Placed {
    std::size_t column = 0;
    double left = 0;
    double right = 0;
    std::string text;
};

std::vector<Placed> Words(const std::string& line) {
    std::vector<Placed> words;
    std::size_t column = 0;
    for (std::size_t at = 0; at < line.size();) {
        if (line[at] == ' ' || line[at] == '\t') {
            ++at;
            ++column;
            continue;
        }
        const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
        words.push_back({column, 0, 0, line.substr(at, end - at)});
        column += CharCount(words.back().text);
        at = end;
    }
    return words;
}

// poppler lays out each block of text on a grid of its own: a table's row set apart from the
// rows above by a taller gap may come out shifted (its code off the codes' column, its cells
// off theirs), and a line of narrow letters may run into the next column's place. The page's
// words with their places put it right: a word that starts where words of other lines start
// goes to the column most of them were given, moved right until no text that ends left of that
// place reaches it; the other words keep their blanks. A page whose words do not match its
// lines is left as laid out.
void Straighten(std::vector<std::string>& lines, const std::vector<poppler::text_box>& boxes) {
    struct Box {
        double left, right, mid, height;
        std::string text;
    };
    std::vector<Box> page;
    for (const poppler::text_box& box : boxes) {
        if (box.rotation() != 0)
            return;
        const poppler::byte_array utf8 = box.text().to_utf8();
        const poppler::rectf r = box.bbox();
        if (!utf8.empty())
            page.push_back({r.left(), r.right(), (r.top() + r.bottom()) / 2, r.height(),
                            std::string(utf8.begin(), utf8.end())});
    }
    std::stable_sort(page.begin(), page.end(),
                     [](const Box& a, const Box& b) { return a.mid < b.mid; });
    std::vector<std::vector<const Box*>> rows;
    for (const Box& box : page) {
        if (!rows.empty() && std::abs(box.mid - rows.back().front()->mid) <
                                 0.4 * std::min(box.height, rows.back().front()->height))
            rows.back().push_back(&box);
        else
            rows.push_back({&box});
    }
    for (auto& row : rows)
        std::stable_sort(row.begin(), row.end(),
                         [](const Box* a, const Box* b) { return a->left < b->left; });
    std::vector<std::vector<Placed>> words;
    std::size_t next = 0;
    for (const std::string& line : lines) {
        words.push_back(Words(line));
        if (words.back().empty())
            continue;
        if (next == rows.size() || rows[next].size() != words.back().size())
            return;
        for (std::size_t k = 0; k < rows[next].size(); ++k) {
            if (rows[next][k]->text != words.back()[k].text)
                return;
            words.back()[k].left = rows[next][k]->left;
            words.back()[k].right = rows[next][k]->right;
        }
        ++next;
    }
    if (next != rows.size())
        return;
    // Places to the half point, and the columns their words were given.
    const auto key = [](double x) { return static_cast<long>(std::lround(x * 2)); };
    std::map<long, std::map<std::size_t, std::size_t>> given;
    for (const auto& line : words)
        for (const Placed& w : line)
            ++given[key(w.left)][w.column];
    std::map<long, std::size_t> agreed;
    for (const auto& [place, columns] : given) {
        std::size_t total = 0;
        const auto most =
            std::max_element(columns.begin(), columns.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        for (const auto& [column, count] : columns)
            total += count;
        if (most->second < 2 || 3 * most->second <= total)
            continue;
        // A column starts where words start and few run across: not the second word of names
        // that begin alike.
        const double x = static_cast<double>(place) / 2;
        std::size_t across = 0;
        for (const Box& box : page)
            across += box.left < x - 0.5 && box.right > x + 0.5;
        if (2 * across <= total)
            agreed[place] = most->first;
    }
    if (agreed.empty())
        return;
    std::vector<std::string> out(lines.size());
    // A column moved right may move those after it: a few rounds settle a page, and one that
    // has not settled after many is left as laid out.
    for (int round = 0; round < 64; ++round) {
        std::size_t floor = 0;
        for (auto& [place, column] : agreed) {
            column = std::max(column, floor);
            floor = column;
        }
        bool moved = false;
        const auto atLeast = [&](std::map<long, std::size_t>::iterator at, std::size_t column) {
            if (at != agreed.end() && at->second < column) {
                at->second = column;
                moved = true;
            }
        };
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::vector<Placed>& line = words[i];
            out[i].clear();
            std::size_t column = 0;
            for (std::size_t k = 0; k < line.size(); ++k) {
                const auto at = agreed.find(key(line[k].left));
                std::size_t start = at != agreed.end() ? at->second
                                    : k == 0           ? line[k].column
                                             : column + (line[k].column - line[k - 1].column -
                                                         CharCount(line[k - 1].text));
                if (k > 0 && start < column + 1) {
                    atLeast(at, column + 1);
                    start = column + 1;
                }
                out[i].append(start - column, ' ');
                out[i] += line[k].text;
                column = start + CharCount(line[k].text);
                // The first column to the right of where a cell's text ends stays a blank away;
                // running text that goes on across it (a paragraph above the table) does not
                // count.
                if (k + 1 == line.size() || agreed.count(key(line[k + 1].left)) != 0)
                    atLeast(agreed.upper_bound(key(line[k].right)), column + 1);
            }
        }
        if (!moved) {
            lines = std::move(out);
            return;
        }
    }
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
                      bool spreadsheet, const ReadOptions& options, ReadResult& result) {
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
    // A running title atop every page and a page number below (a sheet printed with Calc's
    // header and footer): a page's first or last line that another page begins or ends with
    // too, but for its digits, and that stands right of the codes. It may stand on a column
    // with no blank line between it and the table, so it is taken out before the table is.
    {
        const auto shape = [&](std::size_t i) {
            std::string t;
            for (const char c : text[i])
                if (!IsDigit(c))
                    t += c;
            return Squeezed(t.substr(std::min(t.size(), t.find_first_not_of(' '))));
        };
        std::vector<std::size_t> tops;
        std::vector<std::size_t> bottoms;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const std::size_t to = p + 1 < pages.size() ? pages[p + 1] : text.size();
            std::size_t top = kNone;
            std::size_t bottom = kNone;
            for (std::size_t i = pages[p]; i < to; ++i)
                if (FirstInk(text[i]) != kNone) {
                    top = top == kNone ? i : top;
                    bottom = i;
                }
            const auto own = [&](std::size_t i) {
                return i != kNone && codeColumn[p] != kNone && CodeAt(text[i]) == kNone &&
                       FirstInk(text[i]) > codeColumn[p];
            };
            if (own(top))
                tops.push_back(top);
            if (own(bottom) && bottom != top)
                bottoms.push_back(bottom);
        }
        for (const std::vector<std::size_t>* ends : {&tops, &bottoms}) {
            std::map<std::string, std::size_t> seen;
            for (const std::size_t i : *ends)
                ++seen[shape(i)];
            for (const std::size_t i : *ends)
                if (seen[shape(i)] >= 2)
                    text[i].clear();
        }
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
    std::vector<std::vector<const std::string*>> parts(pages.size());
    bool anyColumns = false;
    for (std::size_t p = pageOf[first]; p <= pageOf[end - 1]; ++p) {
        std::vector<const std::string*>& part = parts[p];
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
    // A page of few lines, its rows' first lines at the foot of the page before, may show a
    // column no other page has where its names begin alike: where a single line's text starts
    // is no column there. Its neighbours' columns are tried below.
    for (std::size_t p = pageOf[first]; p <= pageOf[end - 1]; ++p) {
        const auto elsewhere = [&](std::size_t c) {
            for (std::size_t q = pageOf[first]; q <= pageOf[end - 1]; ++q)
                if (q != p && codeColumn[q] == codeColumn[p] &&
                    std::any_of(starts[q].begin(), starts[q].end(),
                                [&](std::size_t d) { return d + 1 >= c && d <= c + 1; }))
                    return true;
            return false;
        };
        const auto startsHere = [&](std::size_t c) {
            return std::count_if(parts[p].begin(), parts[p].end(), [&](const std::string* t) {
                return c < t->size() && (*t)[c] != ' ' && (*t)[c - 1] == ' ';
            });
        };
        const bool others = std::any_of(starts.begin(), starts.end(), [&](const auto& s) {
            return &s != &starts[p] && s.size() >= 3;
        });
        if (!others || starts[p].size() < 3)
            continue;
        std::vector<std::size_t> kept(starts[p].begin(), starts[p].begin() + 2);
        for (std::size_t k = 2; k < starts[p].size(); ++k) {
            const std::size_t c = starts[p][k];
            if (startsHere(c) + startsHere(c - 1) >= 2 || elsewhere(c))
                kept.push_back(c);
        }
        starts[p] = std::move(kept);
    }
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
    std::vector<std::vector<std::string>> cut(text.size());
    const auto cells = [&](std::size_t i) -> const std::vector<std::string>& {
        if (cut[i].empty())
            cut[i] = CutAt(text[i], starts[pageOf[i]]);
        return cut[i];
    };
    const std::vector<std::size_t>& firstColumns = starts[pageOf[first]];
    const std::size_t firstPage = pages[pageOf[first]];
    // Lines just above the first record holding cells beside an empty code cell: its texts wrapped
    // upwards, as a sheet prints a row whose cells stand at their bottom.
    std::size_t lead = first;
    while (lead > firstPage && !text[lead - 1].empty() && !leftOfCodes(lead - 1) &&
           KeepsToColumns(text[lead - 1], firstColumns) && cells(lead - 1)[0].empty())
        --lead;
    // The header: the line above, when it keeps to the columns. A line of the text above the
    // table does not, and its words cut at the columns would name them wrongly ("перечень" over
    // the names).
    const auto headerAbove = [&](std::size_t from) {
        while (from > firstPage && FirstInk(text[from - 1]) == kNone)
            --from;
        return from;
    };
    std::size_t header = headerAbove(lead);
    // In a document, such lines with no header above them are more likely a line of text set
    // above the table (its title) than a row's first: they are read as before, as its header.
    if (lead < first && !spreadsheet &&
        !(header > firstPage && KeepsToColumns(text[header - 1], firstColumns))) {
        lead = first;
        header = headerAbove(lead);
    }
    std::vector<std::string> headerCells;
    if (header > firstPage && KeepsToColumns(text[header - 1], firstColumns)) {
        Row r;
        r.line = lines[header - 1].number;
        r.cells = cells(header - 1);
        r.lossy = lines[header - 1].lossy;
        headerCells = r.cells;
        sheet.rows.push_back(std::move(r));
    }
    // The rows begin at the lines as far left as the codes (records, or lines the table reader
    // reports); the lines between are cells wrapped within their columns, of the row above or
    // below.
    std::vector<std::size_t> leading;
    std::vector<std::size_t> begins;
    std::vector<std::vector<std::size_t>> after;
    for (std::size_t i = lead; i < end; ++i) {
        const std::size_t at = FirstInk(text[i]);
        const std::vector<std::size_t>& columns = starts[pageOf[i]];
        if (at == kNone || columns.empty())
            continue;
        if (i >= first && (isRecord(i) || leftOfCodes(i))) {
            if (!isRecord(i) && cells(i) == headerCells)
                continue; // the header repeated on a new page
            begins.push_back(i);
            after.emplace_back();
            CheckBound(begins.size(), kMostLines, OKONH_N_("lines"));
            continue;
        }
        if (detached[i] && std::find(columns.begin(), columns.end(), at) == columns.end() &&
            std::find(columns.begin(), columns.end(), at + 1) == columns.end())
            continue;
        // Rows keep close; a line set two blank lines or more below the one above it on its
        // page is the page's own, a footer or a number, wherever it stands.
        if (detached[i] && i >= 2 && pageOf[i - 2] == pageOf[i] && text[i - 2].empty() &&
            std::any_of(text.begin() + static_cast<long>(pages[pageOf[i]]),
                        text.begin() + static_cast<long>(i - 2),
                        [](const std::string& t) { return FirstInk(t) != kNone; }))
            continue;
        (begins.empty() ? leading : after.back()).push_back(i);
    }

    if (begins.empty())
        return false;
    // Whose the lines between two rows are. A row's cells stand all at its top (a document's
    // table) or all at its bottom (a sheet as printed); a cell's text is one piece down its
    // column, from the row's line down or up to it. The first row's lines above it, or the last
    // row's below it, tell the one; so does a pair of rows whose lines can be the one's only.
    const auto onePiece = [&](const std::vector<std::size_t>& run) {
        std::size_t width = 0;
        for (const std::size_t i : run)
            width = std::max(width, cells(i).size());
        for (std::size_t k = 1; k < width; ++k) {
            bool ended = false;
            for (const std::size_t i : run) {
                if (k >= cells(i).size())
                    continue; // a page of fewer columns: its row takes this page's
                const bool filled = !cells(i)[k].empty();
                if (filled && ended)
                    return false;
                ended = ended || !filled;
            }
        }
        return true;
    };
    bool atTops = !after.back().empty();
    bool atBottoms = !leading.empty();
    bool between = atTops || atBottoms;
    for (std::size_t k = 0; k + 1 < begins.size(); ++k) {
        if (after[k].empty())
            continue;
        between = true;
        std::vector<std::size_t> down{begins[k]};
        down.insert(down.end(), after[k].begin(), after[k].end());
        std::vector<std::size_t> up{begins[k + 1]};
        up.insert(up.end(), after[k].rbegin(), after[k].rend());
        const bool top = onePiece(down);
        const bool bottom = onePiece(up);
        atTops = atTops || (top && !bottom);
        atBottoms = atBottoms || (bottom && !top);
    }
    // Told by neither, a document's table keeps to the top, as the published text does too; a
    // sheet's cannot be told.
    const bool unclear = between && (atTops == atBottoms) && (atTops || spreadsheet);
    const bool fromBelow = atBottoms && !atTops;

    for (std::size_t k = 0; k < begins.size(); ++k) {
        std::vector<std::size_t> own;
        if (fromBelow || k == 0)
            own = k == 0 ? leading : after[k - 1];
        own.push_back(begins[k]);
        if (!fromBelow)
            own.insert(own.end(), after[k].begin(), after[k].end());
        Row r;
        r.line = lines[begins[k]].number;
        for (const std::size_t i : own) {
            const std::vector<std::string>& c = cells(i);
            // A row going on at the top of a page that shows more columns than the row's own
            // page: its cells are this page's, so the row takes the columns it lacks.
            if (r.cells.size() < c.size())
                r.cells.resize(c.size());
            for (std::size_t col = 0; col < c.size(); ++col)
                AppendPiece(r.cells[col], c[col]);
            r.lossy = r.lossy || lines[i].lossy;
        }
        if (unclear &&
            ((k == 0 && !leading.empty()) || !after[k].empty() || (k > 0 && !after[k - 1].empty())))
            r.fault = Msg("the page does not tell whether the lines wrapped beside this row "
                          "are its own or its neighbour's (its cells may stand at their tops or "
                          "at their bottoms); import the workbook or document the PDF was "
                          "printed from");
        sheet.rows.push_back(std::move(r));
        CheckBound(sheet.rows.size(), kMostLines, OKONH_N_("lines"));
    }
    std::vector<Sheet> tables{std::move(sheet)};
    return ReadSheets(tables, options, result);
}

// Whether a spreadsheet program printed the document, as its Creator says. A sheet's cells
// stand at their bottoms unless the user moved them; a document's table's stand at their tops.
bool SpreadsheetPrint(const poppler::document& document) {
    const poppler::byte_array utf8 = document.info_key("Creator").to_utf8();
    std::string creator(utf8.begin(), utf8.end());
    std::transform(creator.begin(), creator.end(), creator.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : {"calc", "excel", "gnumeric", "spreadsheet"})
        if (creator.find(name) != std::string::npos)
            return true;
    return false;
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
    const bool spreadsheet = SpreadsheetPrint(*document);
    std::vector<std::string> lines;
    std::map<std::size_t, std::string> straightened; // lines put back on the columns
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
        if (options.layout != Layout::Names) {
            std::vector<std::string> own(lines.begin() + static_cast<long>(pageStarts.back()),
                                         lines.end());
            // The words' places cost a second pass over the page: taken for a printed sheet,
            // or where the page's codes do not stand in one column.
            std::set<std::size_t> codesAt;
            for (const std::string& line : own)
                if (const std::size_t at = CodeAt(line); at != kNone)
                    codesAt.insert(at);
            if (spreadsheet || codesAt.size() > 1) {
                Straighten(own, page->text_list());
                for (std::size_t k = 0; k < own.size(); ++k)
                    if (own[k] != lines[pageStarts.back() + k])
                        straightened.emplace(pageStarts.back() + k, std::move(own[k]));
            }
        }
    }
    if (!anyText)
        throw ReadError(Msg("the PDF document has no text layer, only pictures of its pages (a "
                            "scan): its text would have to be recognised first"));
    const std::vector<TextLine> textLines = ParagraphLines(lines);
    if (options.layout != Layout::Names) {
        if (straightened.empty()) {
            if (ReadLaidOutTable(textLines, pageStarts, spreadsheet, options, result))
                return;
        } else {
            // The text reader takes the lines as poppler laid them out, as a published text's
            // blanks are poppler's.
            std::vector<TextLine> table = textLines;
            for (const auto& [i, text] : straightened)
                table[i].text = Utf8ToCp1251(text);
            if (ReadLaidOutTable(table, pageStarts, spreadsheet, options, result))
                return;
        }
    }
    ReadDocumentText(textLines, options, result);
}

} // namespace okonh::readers::detail
