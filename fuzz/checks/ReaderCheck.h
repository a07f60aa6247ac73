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

bool Same(const readers::ReadResult& a, const readers::ReadResult& b);

// A read ended at the store's bound (ReadOptions::mostStoredBytes) keeps its promise: a bound
// the records just fit changes nothing, one they pass by a byte ends the read for the store.
std::string CheckStoreBound(std::string_view input, readers::Format format);

} // namespace okonh::fuzz
