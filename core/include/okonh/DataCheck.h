// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/Source.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace okonh {

// The checks every table passes before the program uses it: at build time on the shipped
// files, and at run time on what a user imports. All text here is UTF-8, as the files are.

// One line of a data table as people edit it: "code<TAB>text<TAB>source key".
struct DataRecord {
    std::string code;
    std::string text;
    std::string source; // a key of sources.tsv, or of a source made at run time
    int line = 0;
};

// A record as the check reads it, its texts held by the caller: an import of megabytes is
// checked without a copy of its texts.
struct DataRecordView {
    std::string_view code;
    std::string_view text;
    std::string_view source;
    int line = 0;
};

// One line of the introduction: "source key<TAB>text"; the text may itself open with a TAB.
struct IntroLine {
    std::string text;
    std::string source;
    int line = 0;
};

struct DataError {
    std::string file;
    int line = 0;
    std::string message;
};

// Lines of a text file, split on LF, CRLF or a lone CR alike, so files from any system read
// the same.
std::vector<std::string_view> SplitLines(std::string_view content);

// Reads each (path, content) whole: regular files only, at most kMaxDataFileBytes. False with
// "FILE: why" for the first that cannot be had.
bool ReadDataFiles(const std::vector<std::pair<std::string, std::string*>>& files,
                   std::string& error);

// "file:line: message", the form compilers use, so editors can jump to it.
std::string FormatError(const DataError& error);

// Blank lines and lines opening with '#' are comments. Malformed lines become errors.
// sources.tsv: "key<TAB>kind<TAB>title<TAB>date<TAB>where[<TAB>re-typesetting]".
std::vector<Source> ParseSources(std::string_view content, const std::string& file,
                                 std::vector<DataError>& errors);
std::vector<DataRecord> ParseTable(std::string_view content, const std::string& file,
                                   std::vector<DataError>& errors);
std::vector<IntroLine> ParseIntroduction(std::string_view content, const std::string& file,
                                         std::vector<DataError>& errors);

// Longest introduction line, in characters.
inline constexpr std::size_t kMaxIntroductionLine = 94;

// Keys unique and well-formed, texts with a Windows-1251 form; no shipped source may claim
// the kind kept for run-time imports.
void CheckSources(const std::vector<Source>& sources, const std::string& file,
                  std::vector<DataError>& errors);

// The rules every record obeys; the lookup and the tree depend on them. Every record names one
// of `sources`.
void CheckTables(const std::vector<DataRecord>& names, const std::string& namesFile,
                 const std::vector<DataRecord>& enterprises, const std::string& enterprisesFile,
                 const std::vector<Source>& sources, std::vector<DataError>& errors);
void CheckTables(const std::vector<DataRecordView>& names, const std::string& namesFile,
                 const std::vector<DataRecordView>& enterprises, const std::string& enterprisesFile,
                 const std::vector<Source>& sources, std::vector<DataError>& errors);
void CheckIntroduction(const std::vector<IntroLine>& lines, const std::string& file,
                       const std::vector<Source>& sources, std::vector<DataError>& errors);

// The source of that key among `sources`, or nullptr.
const Source* FindSource(const std::vector<Source>& sources, std::string_view key);

// The Windows-1251 record of the program: code, TAB, text, TAB.
std::string CompiledRecordText(const DataRecord& record);

} // namespace okonh
