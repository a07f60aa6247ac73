// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/ClassifierData.h"

#include <optional>
#include <string>
#include <vector>

namespace okonh {

// How the user's files are to be read; empty fields are found from the content.
struct ImportOptions {
    std::string format;     // published, csv, tsv, dbf, html
    std::string encoding;   // utf-8, windows-1251, cp866, koi8-r
    std::string codeColumn; // a column's name (or number) where finding it fails
    std::string nameColumn;
    std::string enterprisesColumn;
    bool endsWhole = false; // a published text ends with a whole record
};

struct ImportedFile {
    std::string path;
    std::string format;   // as read
    std::string encoding; // as read
    std::size_t records = 0;
    std::string error; // the file was refused: nothing is imported
};

struct ImportRun {
    std::vector<ImportedFile> files;
    ImportOutcome outcome;
    bool refused = false; // a file could not be read; the outcome is empty
};

// Reads every file with the readers and lays what they hold over `current`.
ImportRun ImportFiles(const ClassifierData& current, const std::vector<std::string>& files,
                      const std::optional<std::string>& introductionFile,
                      const ImportOptions& options, const std::string& date);

} // namespace okonh
