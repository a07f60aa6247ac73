// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "PerCodeFormat.h"
#include "okonh/CodeAnswer.h"

#include <cstddef>
#include <iosfwd>
#include <string_view>

namespace okonh::cli {

// Writes the records of one UTF-8 query, or one no-code record when it holds no code; true when
// the tables hold every key.
bool AnswerPerCodeQuery(std::string_view utf8, std::size_t line, const CodeTables& tables,
                        PerCodeWriter& writer);

struct LinesAnswered {
    bool allFound = true;
    bool readOk = true;
    int readError = 0; // QueryReader::ReadError
};

// Answers `in` one line a query, each key as soon as it is read, however long its line, until
// the input ends or `out` fails (QueryReader).
LinesAnswered AnswerPerCodeLines(std::istream& in, std::ostream& out, const CodeTables& tables,
                                 PerCodeWriter& writer);

} // namespace okonh::cli
