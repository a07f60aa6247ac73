// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// The import of a program that links none of the readers: each operation the window calls runs
// in the import module, opened at the first of them.
#include "okonh/KeyReader.h"
#include "okonh/Messages.h"
#include "okonh/OnDemandModule.h"
#include "okonh/UserImport.h"

namespace okonh {
namespace {

template <class Entry> Entry From(const char* symbol) {
    const OnDemandModule& module = OnDemandModule::Get("import");
    const auto entry = reinterpret_cast<Entry>(module.Symbol(symbol));
    // The module keeps a language of its own: its messages are to speak the program's (the
    // window's Russian, whatever the locale).
    using SetLanguage = void (*)(int);
    reinterpret_cast<SetLanguage>(module.Symbol("okonh_set_message_language"))(
        MessageLanguage() == Language::Russian ? 1 : 0);
    return entry;
}

} // namespace

ImportResult RunImport(const ImportRequest& request) {
    using Run = void (*)(const ImportRequest&, ImportResult&);
    ImportResult result;
    From<Run>("okonh_run_import")(request, result);
    return result;
}

std::string ImportCountLineRu(const ImportCounts& counts) {
    using Line = void (*)(const ImportCounts&, std::string&);
    std::string line;
    From<Line>("okonh_import_count_line_ru")(counts, line);
    return line;
}

bool LooksLikeKeyFile(const std::string& path) {
    using Looks = bool (*)(const std::string&);
    return From<Looks>("okonh_looks_like_key_file")(path);
}

KeyImportRun ImportKeyFiles(const std::vector<std::string>& files,
                            const std::optional<OkvedEdition>& edition,
                            const readers::ReadOptions& options, const std::string& date) {
    using Read = void (*)(const std::vector<std::string>&, const std::optional<OkvedEdition>&,
                          const readers::ReadOptions&, const std::string&, KeyImportRun&);
    KeyImportRun run;
    From<Read>("okonh_import_key_files")(files, edition, options, date, run);
    return run;
}

} // namespace okonh
