// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace okonh::cli {

// Exit statuses of the command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitIoError = 1; // the input could not be read or the output written
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNotFound = 3; // per-code form: some key has no record, or no code

// Runs the command-line look-up on `args` (without the program name), reading queries from `in`
// when asked to, and returns the exit status above. The default form answers 0 also when
// nothing matched.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err);
// The same, with the process's standard input.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// "okonh: MESSAGE (see okonh --help)" on `err`; returns kExitUsage.
int UsageError(std::ostream& err, const std::string& message);

// "--name=value" or "--name value" at args[i], stepping `i` over a separate value; false when
// args[i] is not that option. A value left out reads as empty, for the caller to refuse.
bool OptionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                 std::optional<std::string>& value);

// What --help prints.
std::string_view HelpText();

// JSON string literal of UTF-8 text.
std::string JsonString(const std::string& utf8);

} // namespace okonh::cli
