// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/ClassifierTable.h"
#include "okonh/DataSource.h"

#include <span>
#include <string_view>

namespace okonh {

// One compiled-in record: the Windows-1251 record text and where it comes from.
struct CompiledRecord {
    std::string_view record;
    DataSource source;
};

// The classifier as compiled into the program, in ascending code order.
std::span<const CompiledRecord> CompiledNames();
std::span<const CompiledRecord> CompiledEnterprises();
// The introduction, one Windows-1251 line per element.
std::span<const std::string_view> CompiledIntroduction();

// Fill a table from the compiled-in data (the owner keeps it for the whole run).
void LoadNames(ClassifierTable& table);
void LoadEnterprises(ClassifierTable& table);

} // namespace okonh
