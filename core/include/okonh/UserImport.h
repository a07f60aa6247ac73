// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/ClassifierData.h"
#include "okonh/readers/Readers.h"

#include <optional>
#include <string>
#include <vector>

namespace okonh {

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

// Reads every file with the readers and lays what they hold over `current`. The introduction is
// a plain text, its encoding told like the tables'. `options.knownNames` is filled here.
ImportRun ImportFiles(const ClassifierData& current, const std::vector<std::string>& files,
                      const std::optional<std::string>& introductionFile,
                      const readers::ReadOptions& options, const std::string& date);

} // namespace okonh
