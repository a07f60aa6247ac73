// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Formats.h"

namespace okonh::readers::detail {

bool LooksLikeHtml(std::string_view) {
    return false;
}

void ReadHtml(std::string_view, const ReadOptions&, ReadResult&) {
    throw ReadError("HTML is not read yet");
}

} // namespace okonh::readers::detail
