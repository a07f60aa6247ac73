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

// A number as a user sees it: an integral value without its ".0" (10000, not 10000.0), others in
// the shortest form that reads back the same.
std::string NumberText(double value);

// The whole number a text of digits gives, or `fallback`: row and column numbers, spans.
std::size_t ParseCount(std::string_view text, std::size_t fallback, std::size_t most);

// Every sheet holding a code is read as a table: hidden columns are left out, and the rows a code
// cell is merged down over are its record's texts, joined into its row. A code read in an earlier
// sheet is filled in with what this one adds (names in one sheet, lists in another) or reported.
// False, reading nothing, when no sheet holds a code.
bool ReadSheets(std::vector<Sheet>& sheets, const ReadOptions& options, ReadResult& result);

} // namespace okonh::readers::detail
