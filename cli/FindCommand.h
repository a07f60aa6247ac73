// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "CommandParts.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace okonh::cli {

// Exit status of a search by words that found nothing: the per-code form's "not found".
inline constexpr int kNothingFound = kExitNotFound;

// `okonh --find WORDS...`: `args` are the command line's arguments without the program name and
// without the --find itself. Prints the branches found, best first, one record a branch in the
// per-code form (TSV, or JSON with --json or --format=json), and returns the exit status:
// kExitOk when something was found, kNothingFound when nothing was (and nothing is printed),
// kExitUsage for a usage error.
int RunFind(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace okonh::cli
