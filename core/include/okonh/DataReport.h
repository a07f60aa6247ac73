// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/Classifier.h"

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

// Plain-text (ASCII) report of how far the tables are from the published counts.
std::string DataReport(std::span<const CompiledRecord> names,
                       std::span<const CompiledRecord> enterprises, std::size_t introductionLines);

} // namespace okonh
