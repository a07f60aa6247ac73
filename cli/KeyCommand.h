// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "PerCodeFormat.h"
#include "okonh/KeyTable.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace okonh::cli {

// The transition key's part of --help.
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
inline bool IsKeyImport(const std::vector<std::string>& args) {
    for (const auto& a : args) {
        if (a == "--")
            return false;
        if (a == "--import-key")
            return true;
    }
    return false;
}

// The key command's arguments, checked.
struct KeyArgs {
    bool import = false;
    bool forget = false;
    bool from = false;
    bool dryRun = false;
    std::optional<OkvedEdition> edition;
    PerCodeFormat format = PerCodeFormat::Tsv;
    std::vector<std::pair<std::string, std::string>> readOptions; // --input-format, --encoding
    std::vector<std::string> words;                               // files or OKVED codes
};
// False, with the usage error written and its status in `status`, when they do not fit.
bool ParseKeyArgs(const std::vector<std::string>& args, KeyArgs& parsed, std::ostream& err,
                  int& status);

// okonh --import-key [--edition=E] [--dry-run] [READ OPTION]... FILE..., okonh --forget-key and
// okonh --from-okved [--format=tsv|json] CODE...: the look-up and the forgetting in
// RunKeyCommand; the import in RunKeyImport, which comes with the import's readers.
int RunKeyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunKeyImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace okonh::cli
