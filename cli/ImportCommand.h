// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace okonh::cli {

// The import's part of --help.
extern const char* const kImportHelp;
std::string_view ImportHelp();

// okonh --import [options] FILE... and okonh --forget-import: reads the user's classifier files,
// lays them over the tables in use, checks and stores the result; prints what it took, what it
// left out, what replaced what and the data report. kExitOk when stored (or a dry run passed),
// kExitImportFailed when refused or nothing could be taken, kExitUsage for a usage error,
// kExitImportPartial when lines were left out and the rest stored (or would be, in a dry run).
int RunImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace okonh::cli
