// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Formats.h"

namespace okonh::readers::detail {

bool LooksDelimited(const std::vector<TextLine>&, char&) {
    return false;
}

void ReadDelimited(const std::vector<TextLine>&, char, const ReadOptions&, ReadResult&) {
    throw ReadError("CSV/TSV is not read yet");
}

} // namespace okonh::readers::detail
