// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace okonh {

class ClassifierTable;

// Longest query the callers pass on; they cut longer text to this many characters first.
inline constexpr std::size_t kMaxQueryLength = 255;

// Looks up every run of digits of `query` (Windows-1251 bytes) in `table` and joins the texts of
// the first matching records with ", ", in the order of the tokens. Empty when nothing matched.
std::string FindByCodes(std::string_view query, const ClassifierTable& table);
// The keys FindByCodes looks up for `query`, each once, in the order first met: none for a
// blank query. FindByCodes reads no record of a table but the first one holding each key.
std::vector<std::string> SearchKeys(std::string_view query);

// The caller-side cut of a query to kMaxQueryLength characters. A run of digits that the cut
// would split is dropped with everything after it, so no code is looked up by its first digits;
// the text before it stays as it is.
std::string_view CutQuery(std::string_view query);

} // namespace okonh
