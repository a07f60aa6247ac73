// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "OkvedColumn.h"

#include "CommandParts.h"
#include "okonh/Encoding.h"
#include "okonh/Messages.h"

namespace okonh::cli {

// Finds the OKVED codes of one answered code in the imported key and turns them into text. When a
// code has none, a note gives the reason; targets and note are never both filled, and a line
// without a code gets neither.
OkvedColumn OkvedOf(const KeyLoad* key, const std::optional<CodeAnswer>& answer) {
    OkvedColumn column;
    if (!answer)
        return column;
    if (key == nullptr || key->state == KeyState::Absent) {
        column.note = Msg("no OKVED transition key is imported (okonh --import-key)");
        return column;
    }
    if (key->state != KeyState::InUse) {
        column.note = Msg("the imported OKVED key cannot be used (see okonh --data-report)");
        return column;
    }
    // Only a five-digit code is looked up. An answer with any other code keeps its targets empty
    // and gets the note below.
    if (answer->code.size() == 5)
        column.targets = key->key.TargetsOf(answer->code);
    if (column.targets.empty())
        column.note = Msg("the imported key leads this code to no OKVED code");
    return column;
}

std::string OkvedText(const OkvedColumn& column) {
    return Cp1251ToUtf8(TargetsText(column.targets));
}

} // namespace okonh::cli
