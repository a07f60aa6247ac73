// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/WordForms.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace okonh {

class ClassifierTable;

// A stretch of bytes of a Windows-1251 text.
struct TextSpan {
    std::size_t offset = 0;
    std::size_t length = 0;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Where one word of a query was found in one branch.
struct WordPlaces {
    std::vector<TextSpan> inName;
    std::vector<TextSpan> inList;
};

// One branch that holds every word of a query.
struct FoundBranch {
    std::string code;                // five digits
    std::string name;                // Windows-1251; empty for a list whose code has no name
    std::string list;                // the kinds of enterprises; empty when the branch has none
    std::vector<WordPlaces> words;   // one per word of the query, in the query's order
    bool inName = false;             // some word of the query is in the name
    std::size_t unmatchedInName = 0; // words of the name that no word of the query matched
};

// How the last word of a query is read when nothing follows it: typed whole, or still being
// typed, so that «птицеф» finds «птицефабрика».
enum class QueryEnd { Whole, Typing };

// Search by words over a names table and an enterprises table. The index copies what it needs,
// so the tables may be replaced afterwards; build a new index for new tables.
//
// A branch is found when every word of the query is in its name or in its list. Words compare
// without letter case, with «ё» as «е», and by their Snowball stems: a word of the text matches
// when it begins with the stem of the query's word (a stem of one or two letters must equal the
// word's own stem). A word of digits keeps only the codes that begin with it. A query without a
// word of letters finds nothing.
//
// Results: branches with a word in the name first, then those with fewer words of the name left
// unmatched, then in code order.
//
// One index serves one thread: the stemmer it holds keeps state between calls.
class WordIndex {
public:
    WordIndex(const ClassifierTable& names, const ClassifierTable& enterprises);

    // `query` is Windows-1251 text.
    std::vector<FoundBranch> Find(std::string_view query, QueryEnd end = QueryEnd::Whole) const;

    std::size_t BranchCount() const { return m_branches.size(); }
    std::size_t WordCount() const { return m_words.size(); }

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
    // One word of a query: the range of folded words, in sorted order, that begin with its
    // stem; for a short stem, those among them whose own stem is equal.
    struct Wanted {
        std::uint32_t first = 0, last = 0;
        std::vector<char> equal; // per word of the range; empty when the whole range matches
        friend bool operator==(const Wanted&, const Wanted&) = default;
    };

    // Defined here so that the search's inner loops inline them even in position-independent
    // code, where an out-of-line member could be interposed.
    bool Matches(const Wanted& wanted, std::uint32_t word) const {
        const std::uint32_t rank = m_rank[word];
        return rank >= wanted.first && rank < wanted.last &&
               (wanted.equal.empty() || wanted.equal[rank - wanted.first]);
    }
    bool Holds(const Branch& branch, const Wanted& wanted) const {
        for (std::uint32_t t = branch.nameFirst; t < branch.nameLast; ++t)
            if (Matches(wanted, m_tokens[t].word))
                return true;
        for (std::uint32_t t = branch.listFirst; t < branch.listLast; ++t)
            if (Matches(wanted, m_tokens[t].word))
                return true;
        return false;
    }
    // Stems of the texts' words are needed only for short stems of a query, and then only for
    // the words that begin with them: made on demand, once.
    const std::string& StemOf(std::uint32_t word) const;

    mutable WordForms m_forms;
    std::vector<Branch> m_branches; // in code order
    std::vector<Token> m_tokens;
    std::vector<std::string> m_words;         // distinct folded words
    std::vector<std::uint32_t> m_rank;        // word -> place in byte order of the folded words
    std::vector<std::uint32_t> m_sorted;      // words in byte order
    mutable std::vector<std::string> m_stems; // word -> stem, made by StemOf
    mutable std::vector<char> m_stemmed;
};

// The items of the found branch's list (split at commas and semicolons outside brackets) that
// hold a matched word, joined by ", "; Windows-1251. `spans`, when given, receives the places of
// the words in the returned text.
std::string MatchedListItems(const FoundBranch& found, std::vector<TextSpan>* spans = nullptr);

// All places of all words in the name or the list, in text order, overlaps merged.
std::vector<TextSpan> NameSpans(const FoundBranch& found);
std::vector<TextSpan> ListSpans(const FoundBranch& found);

} // namespace okonh
