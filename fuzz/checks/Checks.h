// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace okonh::fuzz {

// Each check runs one input through a part of the program and states what must hold for every
// input. It returns an empty string when all held, else what failed; crashes and sanitizer
// reports are left to the runtime. The fuzzers and the regression tests share them.

// The input is a query, looked up in both compiled-in tables and compared with a plain scan; it
// is also cut as the callers cut it and answered code by code.
std::string CheckFindByCodes(std::string_view input);

// The input's first line is a query of words, its other lines a names table with lists (a line
// beginning with a TAB is the list of the name before it); the search by words over them, and
// over the compiled-in tables, is compared with a plain scan.
std::string CheckWordSearch(std::string_view input);

// The input is taken both as Windows-1251 and as UTF-8 text.
std::string CheckEncoding(std::string_view input);

// The input makes tables as the tests' random tables are made, each choice from its next bytes;
// on those the data check accepts, the per-code answers through the index by code agree with
// scans about every code and its neighbours, the tree with the window's walk, and what --find
// prints with scans, also with the tables imported over the compiled-in ones, whose sealed store
// a one-shot look-up reads as the whole tables answer.
std::string CheckCodeIndex(std::string_view input);

// The input is four data files (names, enterprises, introduction, sources) split at form feeds.
std::string CheckDataFiles(std::string_view input);

// The input is a page of the classifier's published table, as the importer reads it.
std::string CheckPublishedText(std::string_view input);
// The input is a list of codes and names, read as one (and as the reader takes it unasked).
std::string CheckNamesList(std::string_view input);

// The input is a classifier table read as CSV/TSV, as a dBase table or as a web page. A dBase
// table may be followed by "--memo--" and its memo file, its first byte 'F' for FoxPro's.
std::string CheckDelimited(std::string_view input);
std::string CheckDbf(std::string_view input);
std::string CheckHtml(std::string_view input);
// The input is a workbook or a document: an XLSX, an ODS, a DOCX.
std::string CheckXlsx(std::string_view input);
std::string CheckOds(std::string_view input);
std::string CheckDocx(std::string_view input);
// The input is an RTF, an XLS, a DOC or a PDF document.
std::string CheckRtf(std::string_view input);
std::string CheckXls(std::string_view input);
std::string CheckDoc(std::string_view input);
std::string CheckPdf(std::string_view input);

// The input is the store of imported tables, as the program reads it at start-up.
std::string CheckUserTables(std::string_view input);

// The input is a transition key file as --import-key reads it, and the key's store.
std::string CheckKeyReader(std::string_view input);

} // namespace okonh::fuzz
