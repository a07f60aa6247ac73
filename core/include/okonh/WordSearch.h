// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/WordIndex.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace okonh {

class ClassifierTable;

// The search by words as a window keeps it between keys: a WordIndex over two tables, made where
// the stemmer and the dictionary are. A program linked with them makes it in place; one that
// opens the search on demand has the word search's module make it, opened at the first one made.
class WordSearch {
public:
    virtual ~WordSearch() = default;

    // As WordIndex::Find.
    virtual std::vector<FoundBranch> Find(std::string_view query, QueryEnd end,
                                          std::vector<UnfoundWord>* unfound) const = 0;
    // As WordIndex::WithNearestWords.
    virtual std::string WithNearestWords(std::string_view query,
                                         const std::vector<UnfoundWord>& unfound) const = 0;
    virtual bool HasDictionary() const = 0;

    // Over the tables as they are now, with the dictionary of this run. Throws
    // ModuleUnavailable (okonh/OnDemandModule.h) when the module cannot be had.
    static std::unique_ptr<WordSearch> Make(const ClassifierTable& names,
                                            const ClassifierTable& enterprises);
};

} // namespace okonh
