// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace okonh::detail {

enum class CaseRule { Ignore, Respect };

// Russian collation key of a Windows-1251 text; byte-wise comparison of keys is the
// locale-aware comparison of the texts.
std::string CollationKey(std::string_view cp1251, CaseRule rule);

} // namespace okonh::detail
