// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "PerCodeFormat.h"
#include "okonh/CodeAnswer.h"

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace okonh::cli {

// Writes the records of one UTF-8 query, or one no-code record when it holds no code; true when
// the tables hold every key.
bool AnswerPerCodeQuery(std::string_view utf8, std::size_t line, const CodeTables& tables,
                        PerCodeWriter& writer);

// Feeds each query line of `in` to `answer(number, line)`, each line read whole whatever its
// length and a CR before its end dropped, until the input ends or `out` fails; false when the
// input could not be read.
template <typename Answer>
bool ForEachQueryLine(std::istream& in, std::ostream& out, Answer answer) {
    std::string line;
    std::size_t number = 0;
    while (out && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        answer(++number, line);
    }
    return !in.bad();
}

struct LinesAnswered {
    bool allFound = true;
    bool readOk = true;
};

// Answers `in` one line a query, each line read whole whatever its length, until the input ends
// or `out` fails. A CR before the line end is dropped.
LinesAnswered AnswerPerCodeLines(std::istream& in, std::ostream& out, const CodeTables& tables,
                                 PerCodeWriter& writer);

} // namespace okonh::cli
