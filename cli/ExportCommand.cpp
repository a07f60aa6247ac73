// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "ExportCommand.h"

#include "CommandParts.h"
#include "okonh/KeyStore.h"
#include "okonh/Record.h"

#include <ostream>

namespace okonh::cli {

int RunExport(PerCodeFormat format, std::ostream& out, std::ostream& err) {
    const RunTables tables(err);
    const ClassifierTable& names = tables.Data().names;
    PerCodeWriter writer(out, format, {names.Count(), tables.Data().enterprises.Count()});
    const KeyLoad key = LoadKey(UserDataFolder());
    writer.SetKey(&key);
    writer.Begin();
    // Every list has its name (the data check holds to it), so the names give every code.
    for (std::size_t i = 0; i < names.Count() && out; ++i)
        writer.Write(i + 1, AnswerCode(RecordCode(names.At(i)), tables.View()));
    writer.End();
    return kExitOk;
}

} // namespace okonh::cli
