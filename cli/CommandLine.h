// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace okonh::cli {

// Runs the command-line look-up on `args` (without the program name) and returns the exit status:
// 0 for a normal run, also when no code matched; 3 when --find found nothing; 2 for a usage error;
// 1 when `out` could not be written.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// What --help prints.
std::string_view HelpText();

// JSON string literal of UTF-8 text.
std::string JsonString(const std::string& utf8);

} // namespace okonh::cli
