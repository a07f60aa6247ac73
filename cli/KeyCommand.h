// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace okonh::cli {

// The transition key's part of --help.
extern const char* const kKeyHelp;

// True when `args` ask for --import-key, --forget-key or --from-okved.
bool IsKeyCommand(const std::vector<std::string>& args);

// okonh --import-key [--edition=E] [--dry-run] [READ OPTION]... FILE..., okonh --forget-key and
// okonh --from-okved [--format=tsv|json] CODE...
int RunKeyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace okonh::cli
