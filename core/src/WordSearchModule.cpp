// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// The window's search by words in the search module (okonh-find.so): the index is made here,
// with the stemmer and the dictionary, and asked through its virtual functions.
#include "okonh/WordSearch.h"

extern "C" {

__attribute__((visibility("default"))) okonh::WordSearch*
okonh_make_word_search(const okonh::ClassifierTable& names,
                       const okonh::ClassifierTable& enterprises) {
    return okonh::WordSearch::Make(names, enterprises).release();
}
}
