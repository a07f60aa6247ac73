// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Checks.h"
#include "okonh/ClassifierData.h"
#include "okonh/Record.h"
#include "okonh/UserTables.h"

namespace okonh::fuzz {

std::string CheckUserTables(std::string_view input) {
    UserTables tables;
    std::string error;
    if (!ParseUserTables(input, tables, error))
        return error.empty() ? "a refused store gives no reason" : "";
    // What was accepted writes back to a store that reads the same.
    const std::string written = FormatUserTables(tables);
    UserTables again;
    if (!ParseUserTables(written, again, error))
        return "an accepted store, written back, is refused: " + error;
    if (FormatUserTables(again) != written)
        return "an accepted store does not read back the same";
    // Laid over the compiled-in tables it passes the check or is refused, never half used.
    ClassifierData data;
    if (!BuildClassifierData(std::move(tables), data, error))
        return error.empty() ? "a store failing the check gives no reason" : "";
    for (const auto* table : {&data.names, &data.enterprises})
        for (std::size_t i = 0; i < table->Count(); ++i)
            if (RecordCode(table->At(i)).size() != 5 || table->At(i).back() != '\t')
                return "a record in use lacks the record layout";
    return {};
}

} // namespace okonh::fuzz
