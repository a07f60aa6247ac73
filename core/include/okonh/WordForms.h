// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace okonh {

// One word of a Windows-1251 text, as the word search compares it.
struct TextWord {
    std::size_t offset = 0; // in bytes of the text
    std::size_t length = 0;
    bool number = false; // a run of digits and the marks ICU keeps inside numbers
    std::string folded;  // FoldWord() of the word; the digits of a number
};

// Word breaks (ICU), case folding (ICU) and the Snowball Russian stemmer (libstemmer). The stemmer
// keeps state between calls, so one object serves one thread.
class WordForms {
public:
    // Throws std::runtime_error when ICU's word rules or the Russian stemmer cannot be had.
    WordForms();
    ~WordForms();
    WordForms(WordForms&&) noexcept;
    WordForms& operator=(WordForms&&) noexcept;
    WordForms(const WordForms&) = delete;
    WordForms& operator=(const WordForms&) = delete;

    // The words and numbers of `cp1251`, in text order; blanks and punctuation are left out,
    // and a run of digits glued to letters is a number of its own («обувь17»).
    std::vector<TextWord> Split(std::string_view cp1251);
    // The same without making the folded forms: visit(offset, length, number) for each.
    void Visit(std::string_view cp1251,
               const std::function<void(std::size_t, std::size_t, bool)>& visit);
    // Stem of a folded word (Windows-1251); a prefix of it, since the stemmer only removes
    // endings.
    std::string Stem(std::string_view folded);

    // ICU's simple case folding of one Windows-1251 character, «ё» as «е»; a character whose
    // folded form has no Windows-1251 byte (only «µ») stays as it is.
    static char Fold(char cp1251);
    // Fold() over a whole text, appended to `out`.
    static void Fold(std::string_view cp1251, std::string& out);
    // Fold() of one word, whose Latin letters that print as Cyrillic ones (a c e o p x y, A B C
    // E H K M O P T X Y) are read as those when the word holds a Cyrillic letter: «птицеводствo»
    // typed with a Latin «o». Appended to `out`, one byte for each byte of the word.
    static void FoldWord(std::string_view cp1251, std::string& out);
    // Prepositions, conjunctions, particles and pronouns (folded), which a query of other
    // words does not look for.
    static bool IsStopWord(std::string_view folded);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace okonh
