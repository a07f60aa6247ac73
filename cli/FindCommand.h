// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace okonh::cli {

// Exit status of a search by words that found nothing.
inline constexpr int kNothingFound = 3;

// `okonh --find WORDS...`: `args` are the command line's arguments without the program name and
// without the --find itself. Prints one branch a line, best first, and returns the exit status:
// 0 when something was found, kNothingFound when nothing was (and nothing is printed), 2 for a
// usage error.
int RunFind(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace okonh::cli
