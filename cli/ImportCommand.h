// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/ClassifierData.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace okonh::cli {

// An import that left lines out but stored the rest: neither success (0) nor the look-up's
// "no record" (3).
inline constexpr int kPartialImportStatus = 4;

// The import's part of --help.
extern const char* const kImportHelp;

// True when `args` ask for an import or for forgetting one.
bool IsImportCommand(const std::vector<std::string>& args);

// okonh --import [options] FILE... and okonh --forget-import: reads the user's classifier files,
// lays them over the tables in use, checks and stores the result; prints what it took, what it
// left out, what replaced what and the data report. 0 when stored (or a dry run passed), 1 when
// refused or nothing could be taken, 2 for a usage error, kPartialImportStatus when lines were
// left out and the rest stored (or would be, in a dry run).
int RunImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The tables for a look-up: the imported ones when they can be trusted, else the compiled-in
// ones with one line on `err` saying so.
ClassifierData LoadTablesForRun(std::ostream& err);

} // namespace okonh::cli
