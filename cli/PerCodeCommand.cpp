// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "PerCodeCommand.h"

#include "QueryReader.h"

namespace okonh::cli {

// Answers queries in the per-code form, either one string or a stream of lines, by handing each
// code to the PerCodeWriter. A query without a code still gets one record, with no key, and counts
// as not found. Begin and End are left to the caller.
bool AnswerPerCodeQuery(std::string_view utf8, std::size_t line, const CodeTables& tables,
                        PerCodeWriter& writer) {
    // Digits are the same bytes in UTF-8 and Windows-1251, and no other character holds one.
    const auto keys = QueryKeys(utf8);
    if (keys.empty()) {
        writer.Write(line, std::nullopt);
        return false;
    }
    bool allFound = true;
    // WriteKey stands before the && so that it runs for each key; the other way round, the first
    // miss would silence the rest.
    for (const auto key : keys)
        allFound = writer.WriteKey(line, key, tables) && allFound;
    return allFound;
}

LinesAnswered AnswerPerCodeLines(std::istream& in, std::ostream& out, const CodeTables& tables,
                                 PerCodeWriter& writer) {
    LinesAnswered result;
    QueryReader reader(in, out);
    result.readOk = reader.ForEachKey(
        [&](std::size_t line, std::string_view key) {
            result.allFound = writer.WriteKey(line, key, tables) && result.allFound;
        },
        [&](std::size_t line, bool keys) {
            // A line that held keys has had its records written by the first callback, so only a
            // line without any needs one here.
            if (!keys) {
                writer.Write(line, std::nullopt);
                result.allFound = false;
            }
        });
    result.readError = reader.ReadError();
    return result;
}

} // namespace okonh::cli
