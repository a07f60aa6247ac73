// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Formats.h"

namespace okonh::readers::detail {

bool LooksLikeDbf(std::string_view) {
    return false;
}

void ReadDbf(std::string_view, const ReadOptions&, ReadResult&) {
    throw ReadError("DBF is not read yet");
}

} // namespace okonh::readers::detail
