// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

namespace okonh {

// Lemmas of Russian words from hunspell's Russian dictionary (Debian's hunspell-ru), with two
// rules of our own on top. Words in and out are Windows-1251, case-folded, «ё» as «е».
//
// The dictionary keeps some forms as entries of their own («яиц», «окон», «колец»), so its
// stemming leaves them as they are; a word ending in a consonant after a fleeting vowel, or
// after «и» for «й», is tried without it and with an ending (яиц → яйцо, окон → окно).
//
// Related forms of one root come from suffix rules that the dictionary must confirm: an
// adjective or a noun made from another word is given the lemma it is made from, the first
// that the dictionary holds in a fixed order of endings and consonant changes (молочный →
// молоко, машиностроительный → машиностроение, медный → медь, not мед).
//
// Hunspell keeps state between calls: one object serves one thread.
class RussianDictionary {
public:
    // Reads FOLDER/ru_RU.aff and FOLDER/ru_RU.dic. Throws std::runtime_error saying why when they
    // cannot be read or are not a UTF-8 Russian dictionary.
    explicit RussianDictionary(const std::string& folder);
    ~RussianDictionary();
    RussianDictionary(const RussianDictionary&) = delete;
    RussianDictionary& operator=(const RussianDictionary&) = delete;

    // The dictionary of this run, loaded at the first call from the first folder of $DICPATH
    // (as hunspell's own tools read it) that holds one, else from /usr/share/hunspell; nullptr
    // when none can be loaded, and then FaultOfThisRun() says why. Later calls cost nothing.
    static RussianDictionary* OfThisRun();
    static std::string FaultOfThisRun();
    // Where this run looks for the dictionary, in order.
    static std::vector<std::string> Folders();

    // The lemmas of a folded word, the dictionary's own first; empty when it does not know it.
    std::vector<std::string> Lemmas(std::string_view folded);
    // The lemmas that a lemma is made from by a suffix, by the first rule the dictionary
    // confirms; empty when none does.
    std::vector<std::string> Sources(std::string_view lemma);
    // True when the dictionary holds the word as a lemma of its own.
    bool IsLemma(std::string_view folded);

private:
    std::vector<std::string> Stems(std::string_view folded);

    std::unique_ptr<Hunspell> m_hunspell;
};

} // namespace okonh
