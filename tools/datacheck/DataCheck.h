// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/DataSource.h"

#include <string>
#include <string_view>
#include <vector>

namespace okonh::tools {

// One line of a data table as people edit it: "code<TAB>text<TAB>source", UTF-8.
struct DataRecord {
    std::string code;
    std::string text;
    DataSource source = DataSource::Recalled;
    int line = 0;
};

// One line of the introduction: "source<TAB>text", UTF-8; the text may itself open with a TAB.
struct IntroLine {
    std::string text;
    DataSource source = DataSource::Recalled;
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

// The whole file as bytes; false when it cannot be read.
bool ReadFile(const std::string& path, std::string& content);

// "file:line: message", the form compilers use, so editors can jump to it.
std::string FormatError(const DataError& error);

// Blank lines and lines opening with '#' are comments. Malformed lines become errors.
std::vector<DataRecord> ParseTable(std::string_view content, const std::string& file,
                                   std::vector<DataError>& errors);
std::vector<IntroLine> ParseIntroduction(std::string_view content, const std::string& file,
                                         std::vector<DataError>& errors);

// Longest introduction line, in characters.
inline constexpr std::size_t kMaxIntroductionLine = 94;

// The rules every shipped record obeys; the lookup and the tree depend on them.
void CheckTables(const std::vector<DataRecord>& names, const std::string& namesFile,
                 const std::vector<DataRecord>& enterprises, const std::string& enterprisesFile,
                 std::vector<DataError>& errors);
void CheckIntroduction(const std::vector<IntroLine>& lines, const std::string& file,
                       std::vector<DataError>& errors);

// The Windows-1251 record of the program: code, TAB, text, TAB.
std::string CompiledRecordText(const DataRecord& record);

} // namespace okonh::tools
