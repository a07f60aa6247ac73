// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "PerCodeFormat.h"

#include <iosfwd>

namespace okonh::cli {

// `okonh --export`: every record of the names table in use, in code order, as the per-code form
// answers its code (the line column counts the records). kExitOk.
int RunExport(PerCodeFormat format, std::ostream& out, std::ostream& err);

} // namespace okonh::cli
