// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace okonh::tools {

enum class InputEncoding { Utf8, Windows1251 };

// Valid UTF-8 holding Cyrillic is UTF-8; anything else is read as Windows-1251.
InputEncoding DetectEncoding(std::string_view bytes);

// One grouping as the classifier's table prints it; texts are UTF-8.
struct PublishedRecord {
    std::string code;
    std::string name;
    std::string enterprises; // empty when the text lists none
    int line = 0;            // input line that holds the code
};

struct ImportProblem {
    int line = 0;
    std::string message;
};

struct PublishedText {
    InputEncoding encoding = InputEncoding::Utf8;
    bool usable = true; // false: not text, or no grouping found at all
    std::vector<PublishedRecord> records;
    std::vector<ImportProblem> problems;
};

// The check digit printed after a code: weights 1..5 modulo 11, then 3..7, and 10 becomes 0.
char CheckDigit(std::string_view code);

// Reads the table layout: code, check digit, name, then the list of enterprises wrapped over
// lines, name and list in columns. `knownNames` (code -> UTF-8 name) settles lines whose columns
// were collapsed to single blanks. Records that cannot be read whole are reported, not returned;
// the text's last record counts as whole only with `endsWhole`, since a page may stop inside it.
PublishedText ParsePublishedText(std::string_view bytes,
                                 const std::map<std::string, std::string>& knownNames,
                                 bool endsWhole = false);

} // namespace okonh::tools
