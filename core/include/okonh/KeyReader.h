// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/ClassifierData.h"
#include "okonh/KeyTable.h"
#include "okonh/readers/Readers.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace okonh {

// What one file of a transition key holds, as the readers' rows give it: pairs of an OKONH code
// and an OKVED code (a pair a line or a cell, one OKONH code over several lines, several OKVED
// codes in one cell), OKVED names beside them, or a list of OKVED codes and names alone.
struct KeyFileContent {
    struct Pair {
        std::string okonh;
        std::string okved;               // dotted
        std::optional<std::string> name; // Windows-1251
        std::size_t line = 0;
    };
    struct Name {
        std::string okved;
        std::string name;
        std::size_t line = 0;
    };
    readers::Format format = readers::Format::Auto;
    readers::TextEncoding encoding = readers::TextEncoding::Auto;
    std::string encodingName; // as ReadResult's: as the report names it, empty for none
    std::vector<Pair> pairs;
    std::vector<Name> names;                // a list of OKVED names (no pairs)
    std::vector<OkvedEdition> headingNames; // the editions its heading names
    std::vector<readers::ReadProblem> problems;
};

// Throws readers::ReadError when the input is refused as a whole (no pair and no name found).
KeyFileContent ReadKeyContent(std::string_view bytes, const readers::ReadOptions& options);

// A key file told apart from a classifier's by its columns or its heading, for the window's
// import, which takes either.
bool LooksLikeKey(std::string_view bytes);
bool LooksLikeKeyFile(const std::string& path);

struct KeyFileRead {
    std::string path;
    std::string format;
    std::string encoding; // as read; empty for a form that keeps its text in Unicode itself
    std::size_t pairs = 0;
    std::size_t names = 0;
    std::optional<OkvedEdition> edition;
    std::string error; // the file was refused: nothing is imported
};

struct KeyImportRun {
    std::vector<KeyFileRead> files;
    KeyTable key; // the key the import makes, to replace the stored one
    std::vector<ImportNote> leftOut;
    bool refused = false;
};

// Reads the files of one key (pairs, and names in the same or in other files); the edition is
// `edition` when given, else the one each file's heading names; a names file without one takes
// the edition of the pairs read with it. Each file is cited with `date`.
KeyImportRun ImportKeyFiles(const std::vector<std::string>& files,
                            const std::optional<OkvedEdition>& edition,
                            const readers::ReadOptions& options, const std::string& date);

} // namespace okonh
