// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/readers/Readers.h"

#include <string>
#include <string_view>

namespace okonh::fuzz {

// What holds for every reader: the input read as `format` (or refused with a message) gives
// five-digit codes read once each, clean texts and lines up to `lines`, and reads the same with
// the encoding it found named.
std::string CheckFormat(std::string_view input, readers::Format format, std::size_t lines);

} // namespace okonh::fuzz
