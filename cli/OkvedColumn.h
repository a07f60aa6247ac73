// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/CodeAnswer.h"
#include "okonh/KeyStore.h"

#include <optional>
#include <string>
#include <vector>

namespace okonh::cli {

// The OKVED codes of one per-code record, from the imported transition key; a note says why
// there are none.
struct OkvedColumn {
    std::vector<KeyTarget> targets;
    std::string note; // UTF-8
};

// `key` null: no key was looked at, which reads as none imported.
OkvedColumn OkvedOf(const KeyLoad* key, const std::optional<CodeAnswer>& answer);

// "01.24 name (ОК 029-2001); 01.25 (ОК 029-2001)", UTF-8, not escaped.
std::string OkvedText(const OkvedColumn& column);

} // namespace okonh::cli
