// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Text.h"
#include "okonh/readers/Readers.h"

#include <vector>

namespace okonh::readers::detail {

// Reads the table layout: code, check digit, name, then the list of enterprises wrapped over
// lines, name and list in columns. Known names settle lines whose columns were collapsed to
// single blanks. Records that cannot be read whole are reported, not returned; the text's last
// record counts as whole only with `endsWhole`, since a page may stop inside it. Throws
// ReadError when no line begins with a code.
void ReadPublishedText(const std::vector<TextLine>& lines, const ReadOptions& options,
                       ReadResult& result);

} // namespace okonh::readers::detail
