// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Grid.h"
#include "okonh/readers/Readers.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace okonh::readers::detail {

// A table as a workbook's sheet or a document's table holds it, before its columns are told:
// rows by number, merged cells and hidden columns.
struct Sheet {
    std::string name;      // UTF-8; the sheet's name in messages
    std::vector<Row> rows; // in order, Row::line the row's number from 1
    // A cell merged down over rows: its top row and last row (numbers) and its column (from 0).
    struct Merge {
        std::size_t firstRow = 0;
        std::size_t lastRow = 0;
        std::size_t column = 0;
    };
    std::vector<Merge> merges;
    std::set<std::size_t> hiddenColumns; // from 0
};

// Puts a UTF-8 text into the row's cell (from 0), after what the cell holds.
void PutCell(Row& row, std::size_t column, std::string_view utf8);
// The same with the text already in Windows-1251; `lossy`: it lost a character on the way.
void PutCp1251Cell(Row& row, std::size_t column, std::string_view cp1251, bool lossy);

// A number as a user sees it: an integral value without its ".0" (10000, not 10000.0), others in
// the shortest form that reads back the same.
std::string NumberText(double value);

// The whole number a text of digits gives, or `fallback`: row and column numbers, spans.
std::size_t ParseCount(std::string_view text, std::size_t fallback, std::size_t most);

// Every sheet holding a code is read as a table: hidden columns are left out, and the rows a code
// cell is merged down over are its record's texts, joined into its row. A code read in an earlier
// sheet is filled in with what this one adds (names in one sheet, lists in another) or reported.
// False, reading nothing, when no sheet holds a code. Records passing the store end the read
// (StoreFull), whichever sheet they are on. `cut`: the last sheet is cut where its reading
// stands (ReadRows' prefix).
bool ReadSheets(std::vector<Sheet>& sheets, const ReadOptions& options, ReadResult& result,
                bool cut = false);

// Ends the read of a workbook or document early once what it has read cannot be stored: while
// the sheets are read, their cells are counted as they come (Count, each text at least what it
// would take stored); once they hold more than the store takes, the sheets read so far are read
// as tables on a copy, the last one cut where it stands, and StoreFull goes on up if their
// records already pass the store. A file whose records would fit is read on to its end, and its
// columns told from the whole of it. Nothing is tried without a bound, or for a sink.
class EarlyBound {
public:
    explicit EarlyBound(const ReadOptions& options);
    void Count(const Row& row);
    void Count(std::size_t stored) { m_counted += stored; }
    bool Due() const { return m_next != 0 && m_counted > m_next; }
    // Throws StoreFull when the sheets' records pass the store; else waits for more. The sheets
    // are a copy of those read so far, the last one cut where the reading stands.
    void Try(std::vector<Sheet> sheets);

private:
    const ReadOptions& m_options;
    std::size_t m_counted = 0;
    std::size_t m_next = 0; // 0: never
};

} // namespace okonh::readers::detail
