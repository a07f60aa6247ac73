// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "PerCodeCommand.h"

#include "okonh/Encoding.h"

#include <istream>
#include <ostream>
#include <string>

namespace okonh::cli {

bool AnswerPerCodeQuery(std::string_view utf8, std::size_t line, const CodeTables& tables,
                        PerCodeWriter& writer) {
    const auto answers = AnswerPerCode(Utf8ToCp1251(utf8), tables);
    if (answers.empty()) {
        writer.Write(line, std::nullopt);
        return false;
    }
    bool allFound = true;
    for (const auto& a : answers) {
        writer.Write(line, a);
        allFound = allFound && a.status == CodeStatus::Found;
    }
    return allFound;
}

LinesAnswered AnswerPerCodeLines(std::istream& in, std::ostream& out, const CodeTables& tables,
                                 PerCodeWriter& writer) {
    LinesAnswered result;
    result.readOk = ForEachQueryLine(in, out, [&](std::size_t number, const std::string& line) {
        result.allFound = AnswerPerCodeQuery(line, number, tables, writer) && result.allFound;
    });
    return result;
}

} // namespace okonh::cli
