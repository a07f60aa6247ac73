// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/WordForms.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace okonh {

class ClassifierTable;
class RussianDictionary;

// A stretch of bytes of a Windows-1251 text.
struct TextSpan {
    std::size_t offset = 0;
    std::size_t length = 0;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// How a word of a query was found, best first: a form of the same word (or, where the
// dictionary knows only one of the two, the same Snowball stem), a word of the same root
// (молоко, молочный), or the beginning of a word while it is still being typed.
enum class MatchKind : std::uint8_t { Lemma, Related, Prefix };

// Where one word of a query was found in one branch.
struct WordPlaces {
    std::vector<TextSpan> inName;
    std::vector<TextSpan> inList;
    MatchKind kind = MatchKind::Lemma; // the best of its places
};

// One branch that holds every word of a query.
struct FoundBranch {
    std::string code;                // five digits
    std::string name;                // Windows-1251; empty for a list whose code has no name
    std::string list;                // the kinds of enterprises; empty when the branch has none
    std::vector<WordPlaces> words;   // one per word looked for, in the query's order
    bool inName = false;             // some word of the query is in the name
    std::size_t unmatchedInName = 0; // words of the name that no word of the query matched
    // Counts of the query's distinct words: a word typed twice counts once.
    std::size_t wordsInName = 0; // words of the query found in the name
    std::size_t related = 0;     // words of the query found only as words of their root
    std::size_t prefixes = 0;    // found only as the beginning of a word
    std::size_t spread = 0;      // from the first word of the query to the last, at nearest
};

// A word of a query that no branch holds, and the words of the tables nearest to it in
// spelling (one or two letters off), most used first.
struct UnfoundWord {
    TextSpan place;                   // in the query, where it first stands
    std::vector<TextSpan> repeated;   // where it stands again, in query order
    std::vector<std::string> nearest; // folded, Windows-1251; empty when none is near
};

// How the last word of a query is read when nothing follows it: typed whole, or still being
// typed, so that «птицеф» finds «птицефабрика».
enum class QueryEnd { Whole, Typing };

// Search by words over a names table and an enterprises table. The index copies what it needs,
// so the tables may be replaced afterwards; build a new index for new tables.
//
// A branch is found when every word of the query is in its name or in its list. Words compare
// without letter case, with «ё» as «е», by their lemmas from the Russian dictionary
// (RussianDictionary) and by the lemmas these are made from (молочный → молоко); where the
// dictionary knows only one of two words, or there is no dictionary, by their Snowball stems.
// Only the last word of a query being typed matches the words that begin with its stem. A word
// of digits keeps only the codes that begin with it. Stop words (WordForms::IsStopWord) are
// not looked for when the query holds another word. A query without a word of letters finds
// nothing.
//
// Results, best first: fewer words found only by their beginning, fewer found only as words of
// their root, more words found in the name, the words nearer together, fewer words of the name
// left unmatched, then code order.
//
// One index serves one thread: the stemmer and the dictionary keep state between calls.
class WordIndex {
public:
    // With the dictionary of this run, loaded at the first index made.
    WordIndex(const ClassifierTable& names, const ClassifierTable& enterprises);
    // With `dictionary`, which must outlive the index; nullptr compares by stems only.
    WordIndex(const ClassifierTable& names, const ClassifierTable& enterprises,
              RussianDictionary* dictionary);

    // `query` is Windows-1251 text. `unfound`, when given, receives the words found in no
    // branch at all.
    std::vector<FoundBranch> Find(std::string_view query, QueryEnd end = QueryEnd::Whole,
                                  std::vector<UnfoundWord>* unfound = nullptr) const;

    // The words of `query`, one blank between them, with each word of `unfound` (as Find gave
    // it for that query) that has a nearest word replaced by the first of them wherever it
    // stands; empty when none has one. Marks and blanks between the words are left out, so the
    // result splits into just these words; a blank ends it when the query went on after its
    // last word, so that word is not taken as still being typed.
    std::string WithNearestWords(std::string_view query,
                                 const std::vector<UnfoundWord>& unfound) const;

    std::size_t BranchCount() const { return m_branches.size(); }
    std::size_t WordCount() const { return m_words.size(); }
    bool HasDictionary() const { return m_dictionary != nullptr; }

private:
    struct Token {
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t word; // index into m_words
        std::uint32_t text; // 2 * branch for its name, 2 * branch + 1 for its list
    };
    struct Branch {
        std::string code, name, list;
        std::uint32_t nameFirst = 0, nameLast = 0, listFirst = 0, listLast = 0; // into m_tokens
    };
    // One word of a query: per word of the texts, 0 when it does not match, else 1 + MatchKind.
    using Wanted = std::vector<std::uint8_t>;

    bool Holds(const Branch& branch, const Wanted& wanted) const {
        for (std::uint32_t t = branch.nameFirst; t < branch.listLast; ++t)
            if (wanted[m_tokens[t].word] != 0)
                return true;
        return false;
    }
    const Wanted& WantedFor(const std::string& folded, bool typing) const;
    void Build(const ClassifierTable& names, const ClassifierTable& enterprises);
    std::vector<std::string> Nearest(std::string_view folded) const;

    mutable WordForms m_forms;
    RussianDictionary* m_dictionary;
    std::vector<Branch> m_branches; // in code order
    std::vector<Token> m_tokens;
    std::vector<std::string> m_words;    // distinct folded words
    std::vector<std::uint32_t> m_uses;   // word -> tokens of it
    std::vector<std::uint32_t> m_sorted; // words in byte order
    std::vector<char> m_known;           // word -> the dictionary knows it
    std::unordered_map<std::string, std::vector<std::uint32_t>> m_byStem;
    std::unordered_map<std::string, std::vector<std::uint32_t>> m_byLemma;
    std::unordered_map<std::string, std::vector<std::uint32_t>> m_byRoot; // lemmas and sources
    // The find bar asks again for the words before the one being typed at every key.
    mutable std::unordered_map<std::string, Wanted> m_wanted;
};

// The items of the found branch's list (split at commas and semicolons outside brackets) that
// hold a matched word, joined by ", "; Windows-1251. `spans`, when given, receives the places of
// the words in the returned text.
std::string MatchedListItems(const FoundBranch& found, std::vector<TextSpan>* spans = nullptr);

// All places of all words in the name or the list, in text order, overlaps merged.
std::vector<TextSpan> NameSpans(const FoundBranch& found);
std::vector<TextSpan> ListSpans(const FoundBranch& found);

} // namespace okonh
