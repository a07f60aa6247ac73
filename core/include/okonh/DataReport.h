// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/Classifier.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace okonh {

// Published sizes of the classifier edition the program carries.
inline constexpr std::size_t kPublishedNames = 756;
inline constexpr std::size_t kPublishedEnterprises = 582;
inline constexpr std::size_t kPublishedInnerZeroCodes = 28;
inline constexpr std::size_t kPublishedIntroductionLines = 139;
inline constexpr std::size_t kPublishedByDigits[5] = {8, 34, 123, 271, 320};

// Records of each kind, indexed by SourceKind.
using KindCounts = std::array<std::size_t, std::size(kSourceKinds)>;
KindCounts CountByKind(std::span<const CompiledRecord> records);
KindCounts CountByKind(std::span<const CompiledLine> lines);

// How far the tables and the introduction are from the published counts, how many records
// rest on each kind of source, and the documents cited. Windows-1251, like the citations.
std::string DataReport(std::span<const CompiledRecord> names,
                       std::span<const CompiledRecord> enterprises,
                       std::span<const CompiledLine> introduction,
                       std::span<const CompiledSource> sources);

} // namespace okonh
