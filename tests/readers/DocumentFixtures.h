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
    // Under the table, two blank rows (left out of an XLSX, as Excel leaves them) and two notes
    // as accounting documents sign them: in the names column, and in a column of its own.
    bool notesUnder = false;
};

// The notes under the table, and their rows: two after the last record's (from 1).
inline const char* const kNoteUnder = "Составил: пробный сотрудник";
inline const char* const kSignatureUnder = "Главный бухгалтер: пробная подпись";

// A ZIP archive of the members (name, bytes), deflated.
std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& members);
// The members of a ZIP archive (name, bytes), in their order.
std::vector<std::pair<std::string, std::string>> ZipMembers(const std::string& zip);

std::string MakeXlsx(const std::vector<Record>& records, WorkbookStyle style = {});
std::string MakeOds(const std::vector<Record>& records, WorkbookStyle style = {});
// A document of the records' table (hidden columns aside); `paragraphs`: no table, a paragraph
// a record, its fields parted by TABs.
std::string MakeDocx(const std::vector<Record>& records, WorkbookStyle style = {},
                     bool paragraphs = false);

struct RtfStyle {
    // How the non-ASCII letters are written: \'hh bytes of the document's code page
    // (\ansicpg1251), \'hh bytes of a font's character set (\fcharset204 under \ansicpg1252), or
    // \uN with two fallback characters (\uc2).
    enum Text { CodePage1251, FontCharset, Unicode } text = CodePage1251;
    bool mergedList = false; // as WorkbookStyle's, with \clvmgf and \clvmrg
    bool paragraphs = false; // no table: a paragraph a record, fields parted by \tab
    bool notesUnder = false; // as WorkbookStyle's, both in the table's own columns
};
std::string MakeRtf(const std::vector<Record>& records, RtfStyle style = {});

// A compound file of the streams (name, bytes), written with libgsf.
std::string MakeCompoundFile(const std::vector<std::pair<std::string, std::string>>& streams);
// An Excel 97 (BIFF8) workbook of one sheet, its texts in the shared strings; the workbook
// style's codes as numbers, merged list and hidden column.
std::string MakeXls(const std::vector<Record>& records, WorkbookStyle style = {});
// An Excel 5/95 (BIFF5) workbook: its texts in LABEL records of Windows-1251 bytes (the code page
// its CODEPAGE record states), its codes as RK numbers, in the "Book" stream.
std::string MakeXls5(const std::vector<Record>& records);

struct DocStyle {
    bool table = true;         // else paragraphs, fields parted by TABs
    bool mergedList = false;   // as WorkbookStyle's, with the row ends' vertical merges
    bool eightBit = false;     // the first record in an 8-bit piece, the rest in a UTF-16 one
    bool pieceOutside = false; // the UTF-16 piece said to stand past the end of the stream
    bool notesUnder = false;   // as WorkbookStyle's, both in the table's own columns
};
// A Word 97 document: its FIB, the text in pieces, the piece table and the paragraph
// properties that mark a table's cells and row ends.
std::string MakeDoc(const std::vector<Record>& records, DocStyle style = {});

// A PDF of one page or more in Courier, the published layout's columns placed apart with no
// blanks between them in the text; `scanned`: a page with no text at all.
std::string MakePdf(const std::vector<Record>& records, bool scanned = false);
// A PDF of pages of UTF-8 lines as a page lays them out: each piece of a line, where two
// blanks or more part it, placed at its column in Courier.
std::string MakeLaidOutPdf(const std::vector<std::vector<std::string>>& pages);

// The XML a workbook's member holds, for hand-made archives.
std::string XlsxWorkbookXml();
std::string XlsxRelsXml();

} // namespace okonh::readers::fixtures
