// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// The import module (okonh-import.so): okonh --import and --forget-import with the readers.
#include "ImportCommand.h"
#include "KeyCommand.h"

extern "C" {

// Exports the import code under unmangled names with default visibility, so that the installed
// command can open this module and find its entry points by string. Each one only forwards its
// arguments. The parameter lists must match the function pointer types the command casts to, since
// no linker checks them.
__attribute__((visibility("default"))) const char* okonh_module_version() {
    return OKONH_VERSION;
}

__attribute__((visibility("default"))) const char* okonh_import_help() {
    // Only the pointer crosses over, without the length, so the help text has to end in a null
    // character.
    return okonh::cli::ImportHelp().data();
}

__attribute__((visibility("default"))) int
okonh_key_import_run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return okonh::cli::RunKeyImport(args, out, err);
}

__attribute__((visibility("default"))) int okonh_import_run(const std::vector<std::string>& args,
                                                            std::ostream& out, std::ostream& err) {
    return okonh::cli::RunImportCommand(args, out, err);
}
}
