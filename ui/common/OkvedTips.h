// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace okonh {
class KeyStore;
} // namespace okonh

namespace okonh::ui {

// The tooltips that show the imported transition key's OKVED codes, with their edition; empty
// (no tooltip) when no key is imported or it leads the code nowhere. The key is read at the
// first call, not before.

// A branch of the tree window: "ОКВЭД: 01.24 name (ОК 029-2001); 01.25 (ОК 029-2001)".
QString BranchOkvedTip(okonh::KeyStore* key, const std::string& code);
// The codes of a search, one line per code the key leads somewhere: "21241 → ОКВЭД: ...".
QString SearchOkvedTip(okonh::KeyStore* key, std::string_view query);

} // namespace okonh::ui
