// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// The import and the search by words of the installed command, each from its module, opened
// when the command is asked for: a look-up then loads none of the readers' libraries, nor the
// stemmer, nor ICU.
#include "CommandParts.h"
#include "FindCommand.h"
#include "ImportCommand.h"
#include "KeyCommand.h"
#include "okonh/OnDemandModule.h"

#include <string>

namespace okonh::cli {
namespace {

using Command = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

int RunModule(const char* module, const char* entry, const std::vector<std::string>& args,
              std::ostream& out, std::ostream& err) {
    const auto run = reinterpret_cast<Command>(OnDemandModule::Get(module).Symbol(entry));
    return run(args, out, err);
}

} // namespace

std::string_view ImportHelp() {
    using Help = const char* (*)();
    return reinterpret_cast<Help>(OnDemandModule::Get("import").Symbol("okonh_import_help"))();
}

// The key's reader is the import's: reading a key comes with that module.
int RunKeyImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunModule("import", "okonh_key_import_run", args, out, err);
}

int RunImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunModule("import", "okonh_import_run", args, out, err);
}

int RunFind(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    using Find =
        int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&, std::string_view);
    const auto run = reinterpret_cast<Find>(OnDemandModule::Get("find").Symbol("okonh_find_run"));
    return run(args, out, err, HelpText());
}

} // namespace okonh::cli
