// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace okonh::cli {

// The transition key's part of --help; it reads the key files, so it comes with the import.
extern const char* const kKeyHelp;
std::string_view KeyHelp();

// True when `args` ask for --import-key, --forget-key or --from-okved.
inline bool IsKeyCommand(const std::vector<std::string>& args) {
    for (const auto& a : args) {
        if (a == "--")
            return false;
        if (a == "--import-key" || a == "--forget-key" || a == "--from-okved")
            return true;
    }
    return false;
}

// okonh --import-key [--edition=E] [--dry-run] [READ OPTION]... FILE..., okonh --forget-key and
// okonh --from-okved [--format=tsv|json] CODE...
int RunKeyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace okonh::cli
