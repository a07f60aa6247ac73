// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

namespace okonh {

// Largest data file read (the user's copy of the classifier, a data file of the build); any
// real copy of the classifier is far smaller.
inline constexpr std::size_t kMaxDataFileBytes = 64u << 20;

// Reads a regular file of at most `maxBytes`. A FIFO, a device or a folder is refused without
// reading from it (a FIFO without a writer does not block). False with `why` when the file
// cannot be had: an English phrase without the file's name, to follow "FILE: " ("is a folder,
// not a file").
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& content,
                     std::string& why);

} // namespace okonh
