// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/ClassifierTable.h"
#include "okonh/Source.h"

#include <span>
#include <string_view>

namespace okonh {

// One compiled-in record: the Windows-1251 record text, the key of its source and that
// source's kind (kept here so counting by kind needs no look-up).
struct CompiledRecord {
    std::string_view record;
    std::string_view source;
    SourceKind kind;
};

// One compiled-in line of the introduction, Windows-1251.
struct CompiledLine {
    std::string_view text;
    std::string_view source;
    SourceKind kind;
};

// The classifier as compiled into the program, in ascending code order.
std::span<const CompiledRecord> CompiledNames();
std::span<const CompiledRecord> CompiledEnterprises();
// The introduction, one line per element.
std::span<const CompiledLine> CompiledIntroductionLines();
// The introduction's texts alone, in the same order.
std::span<const std::string_view> CompiledIntroduction();
// The documents the records cite, in the order of sources.tsv.
std::span<const CompiledSource> CompiledSources();
// The compiled-in source of that key, or nullptr.
const CompiledSource* FindCompiledSource(std::string_view key);

// Fill a table from the compiled-in data (the owner keeps it for the whole run).
void LoadNames(ClassifierTable& table);
void LoadEnterprises(ClassifierTable& table);

} // namespace okonh
