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
// `memo`: a dBase table's memo file, or null.
std::string CheckFormat(std::string_view input, readers::Format format, std::size_t lines,
                        const readers::MemoFile* memo = nullptr);

} // namespace okonh::fuzz
