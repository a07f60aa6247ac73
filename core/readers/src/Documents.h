// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Text.h"
#include "okonh/readers/Readers.h"

#include <string_view>
#include <vector>

// The readers of workbooks and documents. Their tables go to the table reader, sheet by sheet;
// a document without a table of codes gives its paragraphs to the text reader.
namespace okonh::readers::detail {

class ZipArchive;

// Which of the ZIP forms the archive is; Auto for none of them.
Format ZipFormat(std::string_view bytes);
bool IsXlsx(ZipArchive& zip);

void ReadXlsx(std::string_view bytes, const ReadOptions& options, ReadResult& result);
void ReadOds(std::string_view bytes, const ReadOptions& options, ReadResult& result);
void ReadDocx(std::string_view bytes, const ReadOptions& options, ReadResult& result);

bool LooksLikeRtf(std::string_view bytes);
void ReadRtf(std::string_view bytes, const ReadOptions& options, ReadResult& result);

// A compound file holding a Word document's text stream (else it is taken for a workbook).
bool IsWordDocument(std::string_view bytes);
void ReadDoc(std::string_view bytes, const ReadOptions& options, ReadResult& result);
void ReadXls(std::string_view bytes, const ReadOptions& options, ReadResult& result);

bool LooksLikePdf(std::string_view bytes);
void ReadPdf(std::string_view bytes, const ReadOptions& options, ReadResult& result);

// A document's text, as lines of Windows-1251, read as a published text or a CSV/TSV.
void ReadDocumentText(const std::vector<TextLine>& lines, const ReadOptions& options,
                      ReadResult& result);
// UTF-8 paragraphs to lines; a line break inside one parts it.
std::vector<TextLine> ParagraphLines(const std::vector<std::string>& utf8);

} // namespace okonh::readers::detail
