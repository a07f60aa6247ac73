// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/readers/Readers.h"

#include <string>
#include <vector>

namespace okonh::readers::detail {

using Row = TableRow;

bool IsCode(std::string_view cell);
// A code, or a code with its check digit after a blank or a hyphen ("51222 9"), as tables
// copied from the printed page hold them.
bool IsCodeCell(std::string_view cell);
// A cell that tells the layout: a code cell, or what the options' sink takes for one.
bool IsLayoutCell(std::string_view cell, const ReadOptions& options);

// Finds the columns (by the options, the header or the content) and turns the rows that hold
// a code into records; other rows are reported. `header` (may be empty) names the columns where
// the table has no header row of its own, as a DBF does. Throws ReadError when no column of
// codes or of names can be told.
// The rows are taken by value: a caller done with its own moves them in, so no second copy of
// the table is held. `prefix`: the rows are the first of a table still being read, so from the
// last one holding a code cell on (which rows yet to come may join or go on) none is taken.
void ReadRows(std::vector<Row> rows, const std::vector<std::string>& header,
              const ReadOptions& options, ReadResult& result, bool prefix = false);

} // namespace okonh::readers::detail
