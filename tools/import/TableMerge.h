// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/DataCheck.h"

#include <string>
#include <string_view>
#include <vector>

namespace okonh::tools {

// One grouping as read from the user's copy; texts are UTF-8.
struct PublishedRecord {
    std::string code;
    std::string name;
    std::string enterprises; // empty when the input gives none
    int line = 0;
};

struct ImportProblem {
    int line = 0;
    std::string message;
};

// A data table as a file: its opening comment lines and its records.
struct TableFile {
    std::string path;
    std::vector<std::string> header;
    std::vector<DataRecord> records;
    int laterComments = 0; // comment lines among the records, which a rewrite cannot keep in place
};

TableFile ReadTableFile(std::string_view content, const std::string& path,
                        std::vector<DataError>& errors);

// Header, then the records in ascending code order, LF line endings.
std::string FormatTableFile(const TableFile& table);

struct MergeCounts {
    int namesAdded = 0;
    int namesReplaced = 0;
    int namesConfirmed = 0; // same text, now resting on the imported source
    int enterprisesAdded = 0;
    int enterprisesReplaced = 0;
    int enterprisesConfirmed = 0;
};

// Puts the imported records into both tables with the source `sourceKey` (one of `sources`);
// records the import does not cover stay. A text resting on a stronger kind of source than the
// import's is kept when the import differs from it; a text the import confirms keeps its source
// when that is at least as strong.
// Imported records that would fail the data check are left out and reported in `problems`;
// a fault in the records already there lands in `errors`, and then nothing should be written.
MergeCounts MergeImported(TableFile& names, TableFile& enterprises,
                          const std::vector<Source>& sources, const std::string& sourceKey,
                          const std::vector<PublishedRecord>& imported,
                          std::vector<ImportProblem>& problems, std::vector<DataError>& errors);

} // namespace okonh::tools
