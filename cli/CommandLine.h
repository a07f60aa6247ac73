// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "CommandParts.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace okonh::cli {

// Runs the command-line look-up on `args` (without the program name), reading queries from `in`
// when asked to, and returns an exit status of CommandParts.h. The default form answers kExitOk
// also when nothing matched.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err);
// The same, with the process's standard input.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace okonh::cli
