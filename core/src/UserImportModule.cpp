// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// The window's import in the import module (okonh-import.so), beside the command line's: the
// operations the window calls, run here with the readers.
#include "okonh/KeyReader.h"
#include "okonh/Messages.h"
#include "okonh/UserImport.h"

extern "C" {

__attribute__((visibility("default"))) void okonh_set_message_language(int russian) {
    okonh::SetMessageLanguage(russian != 0 ? okonh::Language::Russian : okonh::Language::English);
}

__attribute__((visibility("default"))) void okonh_run_import(const okonh::ImportRequest& request,
                                                             okonh::ImportResult& result) {
    result = okonh::RunImport(request);
}

__attribute__((visibility("default"))) void
okonh_import_count_line_ru(const okonh::ImportCounts& counts, std::string& line) {
    line = okonh::ImportCountLineRu(counts);
}

__attribute__((visibility("default"))) bool okonh_looks_like_key_file(const std::string& path) {
    return okonh::LooksLikeKeyFile(path);
}

__attribute__((visibility("default"))) void okonh_import_key_files(
    const std::vector<std::string>& files, const std::optional<okonh::OkvedEdition>& edition,
    const okonh::readers::ReadOptions& options, const std::string& date, okonh::KeyImportRun& run) {
    run = okonh::ImportKeyFiles(files, edition, options, date);
}
}
