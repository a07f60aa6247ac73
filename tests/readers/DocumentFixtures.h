// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

// Workbooks and documents made from synthetic records, for the reader's tests and benchmark.
#include "Fixtures.h"

#include <string>
#include <utility>
#include <vector>

namespace okonh::readers::fixtures {

struct WorkbookStyle {
    bool codesAsNumbers = false; // codes stored as numbers (10000 as 10000.0)
    bool inlineStrings = false;  // XLSX: texts in the cells rather than in the shared strings
    // The first record's list goes over two rows, its code and name merged down over both.
    bool mergedList = false;
    // A hidden column of other names, headed as names too, before the names.
    bool hiddenColumn = false;
    // Names on one sheet, lists on a second, and a third sheet of notes without codes.
    bool listsOnOwnSheet = false;
    // A title row over the header, its cell spanning the columns.
    bool title = false;
};

// A ZIP archive of the members (name, bytes), deflated.
std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& members);

std::string MakeXlsx(const std::vector<Record>& records, WorkbookStyle style = {});
std::string MakeOds(const std::vector<Record>& records, WorkbookStyle style = {});
// A document of the records' table (hidden columns aside); `paragraphs`: no table, a paragraph
// a record, its fields parted by TABs.
std::string MakeDocx(const std::vector<Record>& records, WorkbookStyle style = {},
                     bool paragraphs = false);

// The XML a workbook's member holds, for hand-made archives.
std::string XlsxWorkbookXml();
std::string XlsxRelsXml();

} // namespace okonh::readers::fixtures
