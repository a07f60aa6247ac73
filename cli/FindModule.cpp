// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// The search module (okonh-find.so): okonh --find with the stemmer and ICU's word breaks.
#include "CommandParts.h"
#include "FindCommand.h"

namespace {

std::string_view g_help;

} // namespace

// --find --help prints the dispatcher's text, which the program hands over.
std::string_view okonh::cli::HelpText() {
    return g_help;
}

extern "C" {

__attribute__((visibility("default"))) const char* okonh_module_version() {
    return OKONH_VERSION;
}

__attribute__((visibility("default"))) int okonh_find_run(const std::vector<std::string>& args,
                                                          std::ostream& out, std::ostream& err,
                                                          std::string_view help) {
    g_help = help;
    return okonh::cli::RunFind(args, out, err);
}
}
