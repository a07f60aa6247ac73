// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

namespace okonh {

// Where the text of a shipped record comes from; every record names one.
enum class DataSource { Spec, Published, Recalled };

std::string_view DataSourceName(DataSource source);
std::optional<DataSource> ParseDataSource(std::string_view word);

} // namespace okonh
