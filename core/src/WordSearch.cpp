// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/WordSearch.h"

namespace okonh {
namespace {

// Puts a WordIndex behind the WordSearch interface. The index is built from both tables when the
// object is made, and each virtual call goes straight to it.
class IndexSearch final : public WordSearch {
public:
    IndexSearch(const ClassifierTable& names, const ClassifierTable& enterprises)
        : m_index(names, enterprises) {}

    std::vector<FoundBranch> Find(std::string_view query, QueryEnd end,
                                  std::vector<UnfoundWord>* unfound) const override {
        return m_index.Find(query, end, unfound);
    }
    std::string WithNearestWords(std::string_view query,
                                 const std::vector<UnfoundWord>& unfound) const override {
        return m_index.WithNearestWords(query, unfound);
    }
    bool HasDictionary() const override { return m_index.HasDictionary(); }

private:
    WordIndex m_index;
};

} // namespace

// The on-demand source defines this same function, so a program links one or the other. The search
// module releases the pointer made here, and the on-demand version takes it back into a
// unique_ptr.
std::unique_ptr<WordSearch> WordSearch::Make(const ClassifierTable& names,
                                             const ClassifierTable& enterprises) {
    return std::make_unique<IndexSearch>(names, enterprises);
}

} // namespace okonh
