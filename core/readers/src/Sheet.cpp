// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Sheet.h"

#include "Text.h"
#include "okonh/Encoding.h"
#include "okonh/Messages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace okonh::readers::detail {
namespace {

// `numbered`: the rows' numbers are the sheet's, so a number skipped is a row left blank; a PDF's
// are its text's lines, where the lines skipped (page numbers, running titles) are none.
void Prepare(Sheet& sheet, bool numbered) {
    std::size_t gaps = 0;
    for (std::size_t i = 1; numbered && i < sheet.rows.size(); ++i)
        gaps += sheet.rows[i].line > sheet.rows[i - 1].line + 1 ? 1 : 0;
    if (gaps > 0) {
        // A blank row parts a table from the notes under it: a row of its own says it.
        std::vector<Row> rows;
        rows.reserve(sheet.rows.size() + gaps);
        for (std::size_t i = 0; i < sheet.rows.size(); ++i) {
            if (i > 0 && sheet.rows[i].line > sheet.rows[i - 1].line + 1)
                rows.push_back(Row{sheet.rows[i - 1].line + 1, {}, false, {}, {}});
            rows.push_back(std::move(sheet.rows[i]));
        }
        sheet.rows = std::move(rows);
    }
    for (Row& row : sheet.rows)
        for (std::size_t column : sheet.hiddenColumns)
            if (column < row.cells.size())
                row.cells[column].clear();
    std::map<std::size_t, std::size_t> byNumber;
    for (std::size_t i = 0; i < sheet.rows.size(); ++i)
        byNumber.emplace(sheet.rows[i].line, i);
    std::vector<bool> joined(sheet.rows.size(), false);
    for (const auto& merge : sheet.merges) {
        const auto top = byNumber.find(merge.firstRow);
        if (merge.lastRow <= merge.firstRow || top == byNumber.end() || joined[top->second])
            continue;
        Row& into = sheet.rows[top->second];
        if (merge.column >= into.cells.size() || !IsCodeCell(CleanText(into.cells[merge.column])))
            continue;
        for (auto it = std::next(top); it != byNumber.end() && it->first <= merge.lastRow; ++it) {
            Row& from = sheet.rows[it->second];
            if (joined[it->second])
                continue;
            joined[it->second] = true;
            if (into.cells.size() < from.cells.size())
                into.cells.resize(from.cells.size());
            for (std::size_t c = 0; c < from.cells.size(); ++c) {
                if (from.cells[c].empty())
                    continue;
                if (!into.cells[c].empty())
                    into.cells[c] += ' ';
                into.cells[c] += from.cells[c];
            }
            into.lossy = into.lossy || from.lossy;
            if (into.fault.empty())
                into.fault = from.fault;
        }
    }
    std::vector<Row> kept;
    for (std::size_t i = 0; i < sheet.rows.size(); ++i)
        if (!joined[i])
            kept.push_back(std::move(sheet.rows[i]));
    sheet.rows = std::move(kept);
}

bool HoldsCode(const Sheet& sheet, const ReadOptions& options) {
    for (const Row& row : sheet.rows)
        for (const auto& cell : row.cells)
            if (IsLayoutCell(CleanText(cell), options))
                return true;
    return false;
}

} // namespace

void PutCell(Row& row, std::size_t column, std::string_view utf8) {
    if (row.cells.size() <= column)
        row.cells.resize(column + 1);
    const std::string utf(utf8);
    std::string& cell = row.cells[column];
    if (!cell.empty() && !utf.empty())
        cell += ' ';
    cell += Utf8ToCp1251(utf);
    row.lossy = row.lossy || !HasCp1251Form(utf);
}

void PutCp1251Cell(Row& row, std::size_t column, std::string_view cp1251, bool lossy) {
    if (row.cells.size() <= column)
        row.cells.resize(column + 1);
    std::string& cell = row.cells[column];
    if (!cell.empty() && !cp1251.empty())
        cell += ' ';
    cell += cp1251;
    row.lossy = row.lossy || lossy;
}

std::string NumberText(double value) {
    char text[64];
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 1e15) {
        const auto end = std::to_chars(text, text + sizeof text, static_cast<long long>(value));
        return std::string(text, end.ptr);
    }
    const auto end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

std::size_t ParseCount(std::string_view text, std::size_t fallback, std::size_t most) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0)
        return fallback;
    return std::min(value, most);
}

bool ReadSheets(std::vector<Sheet>& sheets, const ReadOptions& options, ReadResult& result,
                bool cut) {
    std::vector<Sheet*> tables;
    std::size_t cells = 0;
    for (Sheet& sheet : sheets) {
        for (const Row& row : sheet.rows)
            cells += row.cells.size();
        CheckBound(cells, kMostFields, OKONH_N_("cells"));
        Prepare(sheet, options.sink == nullptr && result.format != Format::Pdf);
        if (HoldsCode(sheet, options))
            tables.push_back(&sheet);
    }
    if (tables.empty())
        return false;
    struct Seen {
        std::size_t record;
        std::string sheet;
    };
    std::map<std::string, Seen> seen;
    // The sheets' records go into one store: each sheet's count on top of the sheets before it,
    // so a workbook too large for the store is refused by its reader, not later at the store.
    StoredBound bound(options);
    for (Sheet* sheet : tables) {
        const std::string prefix =
            tables.size() > 1 ? Msg("sheet \"%1$s\": ", sheet->name) : std::string();
        ReadResult part;
        try {
            ReadRows(std::move(sheet->rows), {}, options, part, cut && sheet == &sheets.back());
        } catch (const StoreFull&) {
            throw;
        } catch (const ReadError& e) {
            if (tables.size() == 1)
                throw;
            result.problems.push_back(
                {0, prefix + Msg("%1$s; the sheet is not imported", e.what())});
            continue;
        }
        for (auto& p : part.problems)
            result.problems.push_back({p.line, prefix + p.message});
        for (auto& p : part.passedOver)
            result.passedOver.push_back({p.line, prefix + p.message, 0});
        for (auto& r : part.records) {
            const auto [at, fresh] = seen.emplace(r.code, Seen{result.records.size(), sheet->name});
            if (fresh) {
                bound.Take(r);
                result.records.push_back(std::move(r));
                continue;
            }
            ReadRecord& first = result.records[at->second.record];
            const auto fits = [](const std::string& a, const std::string& b) {
                return a.empty() || b.empty() || a == b;
            };
            if (fits(first.name, r.name) && fits(first.enterprises, r.enterprises)) {
                ReadRecord added{r.code, {}, {}, r.line};
                if (first.name.empty())
                    first.name = added.name = r.name;
                if (first.enterprises.empty())
                    first.enterprises = added.enterprises = r.enterprises;
                bound.Take(added);
                continue;
            }
            result.problems.push_back(
                {r.line, prefix + Msg("%1$s: already read from sheet \"%2$s\" with other texts; "
                                      "not imported",
                                      r.code, at->second.sheet)});
        }
    }
    return true;
}

EarlyBound::EarlyBound(const ReadOptions& options)
    : m_options(options),
      // The records cannot pass the store before the cells do; most tables' records are nearly
      // all their text.
      m_next(options.sink == nullptr ? options.mostStoredBytes + options.mostStoredBytes / 16 : 0) {
}

void EarlyBound::Count(const Row& row) {
    // As StoredBound counts a text; a cell not yet cleaned counts for no less than it will.
    for (const std::string& cell : row.cells) {
        if (cell.empty())
            continue;
        m_counted += cell.size() + 14;
        for (const char c : cell)
            m_counted += static_cast<unsigned char>(c) >= 0x80 ? 1 : 0;
    }
}

void EarlyBound::Try(std::vector<Sheet> sheets) {
    ReadResult trial;
    std::size_t taken = 0;
    try {
        ReadSheets(sheets, m_options, trial, true);
        ReadOptions unbounded;
        unbounded.mostStoredBytes = static_cast<std::size_t>(-1);
        StoredBound count(unbounded);
        for (const ReadRecord& r : trial.records)
            count.Take(r);
        taken = count.Taken();
    } catch (const StoreFull&) {
        throw;
    } catch (const ReadError&) {
        // Not yet a table, or not one: told at the end, from the whole file.
    }
    // Next when the cells have grown as far as the records' share of them says the store is
    // passed, and by an eighth at least, so that the tries cost a few reads of the store's size.
    const double share =
        taken == 0 ? 1.0 : static_cast<double>(taken) / static_cast<double>(m_counted);
    const auto reach = static_cast<std::size_t>(static_cast<double>(m_options.mostStoredBytes) /
                                                std::max(share, 0.05) * 1.02);
    m_next = std::max(reach, m_counted + m_counted / 8);
}

} // namespace okonh::readers::detail
