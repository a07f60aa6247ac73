// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// The search by words of a program that links neither the stemmer nor hunspell: the search
// module makes the index, opened at the first one asked for.
#include "okonh/OnDemandModule.h"
#include "okonh/WordSearch.h"

namespace okonh {

std::unique_ptr<WordSearch> WordSearch::Make(const ClassifierTable& names,
                                             const ClassifierTable& enterprises) {
    using MakeSearch = WordSearch* (*)(const ClassifierTable&, const ClassifierTable&);
    const auto make =
        reinterpret_cast<MakeSearch>(OnDemandModule::Get("find").Symbol("okonh_make_word_search"));
    return std::unique_ptr<WordSearch>(make(names, enterprises));
}

} // namespace okonh
