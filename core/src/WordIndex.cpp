// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/WordIndex.h"

#include "okonh/ClassifierTable.h"
#include "okonh/Record.h"
#include "okonh/Text.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace okonh {
namespace {

// Stems shorter than this match only an equal stem: «и» or «по» as a prefix would match half
// of every list.
constexpr std::size_t kShortestPrefixStem = 3;
// A branch code has five digits; a longer run of digits cannot begin one.
constexpr std::size_t kCodeDigits = 5;

std::vector<TextSpan> Merged(std::vector<TextSpan> spans) {
    std::sort(spans.begin(), spans.end(), [](const TextSpan& a, const TextSpan& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.length > b.length;
    });
    std::vector<TextSpan> out;
    for (const TextSpan& s : spans) {
        if (!out.empty() && s.offset <= out.back().offset + out.back().length) {
            const std::size_t end =
                std::max(out.back().offset + out.back().length, s.offset + s.length);
            out.back().length = end - out.back().offset;
        } else {
            out.push_back(s);
        }
    }
    return out;
}

// Distinct strings (words, or the stretches between blanks) of the texts being indexed, by views
// into a folded copy of them; open addressing spares a node-based map's allocations.
class WordIds {
public:
    explicit WordIds(std::size_t expected) {
        std::size_t size = 64;
        while (size < expected * 2)
            size *= 2;
        m_slots.assign(size, kEmpty);
    }

    // The id of `word`, and whether it is new (then its id is the count of words before it).
    std::pair<std::uint32_t, bool> Insert(std::string_view word) {
        if (m_words.size() * 2 >= m_slots.size())
            Grow();
        std::size_t slot = Hash(word) & (m_slots.size() - 1);
        for (; m_slots[slot] != kEmpty; slot = (slot + 1) & (m_slots.size() - 1))
            if (m_words[m_slots[slot]] == word)
                return {m_slots[slot], false};
        const auto id = static_cast<std::uint32_t>(m_words.size());
        m_slots[slot] = id;
        m_words.push_back(word);
        return {id, true};
    }

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

    static std::size_t Hash(std::string_view word) { return std::hash<std::string_view>{}(word); }

    void Grow() {
        std::vector<std::uint32_t> slots(m_slots.size() * 2, kEmpty);
        for (std::uint32_t id = 0; id < m_words.size(); ++id) {
            std::size_t slot = Hash(m_words[id]) & (slots.size() - 1);
            while (slots[slot] != kEmpty)
                slot = (slot + 1) & (slots.size() - 1);
            slots[slot] = id;
        }
        m_slots = std::move(slots);
    }

    std::vector<std::uint32_t> m_slots;
    std::vector<std::string_view> m_words;
};

} // namespace

WordIndex::WordIndex(const ClassifierTable& names, const ClassifierTable& enterprises) {
    // Lists by code, the first of each code; checked tables hold one at most.
    std::vector<std::pair<std::string_view, std::size_t>> lists;
    lists.reserve(enterprises.Count());
    for (std::size_t i = 0; i < enterprises.Count(); ++i)
        if (const std::string_view code = RecordCode(enterprises.At(i)); !code.empty())
            lists.emplace_back(code, i);
    std::stable_sort(lists.begin(), lists.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<bool> listed(lists.size(), false);
    m_branches.reserve(names.Count() + lists.size());
    for (std::size_t i = 0; i < names.Count(); ++i) {
        const std::string& record = names.At(i);
        const std::string_view code = RecordCode(record);
        if (code.empty())
            continue;
        Branch& branch = m_branches.emplace_back();
        branch.code = code;
        branch.name = RecordText(record);
        const auto list =
            std::lower_bound(lists.begin(), lists.end(), code,
                             [](const auto& entry, std::string_view c) { return entry.first < c; });
        if (list != lists.end() && list->first == code) {
            branch.list = RecordText(enterprises.At(list->second));
            listed[static_cast<std::size_t>(list - lists.begin())] = true;
        }
    }
    // A list whose code has no name is still found, by its words and its code.
    for (std::size_t i = 0; i < lists.size(); ++i) {
        if (listed[i] || (i > 0 && lists[i - 1].first == lists[i].first))
            continue;
        Branch& branch = m_branches.emplace_back();
        branch.code = lists[i].first;
        branch.list = RecordText(enterprises.At(lists[i].second));
    }
    std::stable_sort(m_branches.begin(), m_branches.end(),
                     [](const Branch& a, const Branch& b) { return a.code < b.code; });

    // The texts are folded into one copy, each ending in a line break. Folding changes letters
    // into letters only, so the word breaks fall where they fall in the texts themselves.
    std::string folded;
    std::vector<std::size_t> starts; // of each text in `folded`: name and list of each branch
    std::size_t size = 0;
    for (const Branch& branch : m_branches)
        size += branch.name.size() + branch.list.size() + 2;
    folded.reserve(size);
    for (const Branch& branch : m_branches)
        for (const std::string* text : {&branch.name, &branch.list}) {
            starts.push_back(folded.size());
            WordForms::Fold(*text, folded);
            folded += '\n';
        }
    starts.push_back(folded.size());

    // A blank or a line break always ends a word, so the texts are cut there into pieces and
    // only the distinct pieces go through the word breaks, in one pass over a copy of them
    // joined by line breaks: the lists repeat their words so much that this is a fifth of the
    // text, and the word breaks were half the cost of the index.
    struct Piece {
        std::size_t at;     // in `folded`
        std::uint32_t id;   // distinct piece
        std::uint32_t text; // as in Token
    };
    std::vector<Piece> pieces;
    pieces.reserve(folded.size() / 8);
    WordIds pieceIds(folded.size() / 64);
    std::string distinct;                 // each distinct piece once, each ending in a line break
    std::vector<std::size_t> pieceStarts; // of each distinct piece in `distinct`
    distinct.reserve(folded.size() / 4);
    for (std::size_t t = 0; t + 1 < starts.size(); ++t)
        for (std::size_t i = starts[t]; i < starts[t + 1];) {
            const char c = folded[i];
            if (c == ' ' || c == '\n') {
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            while (folded[end] != ' ' && folded[end] != '\n') // every text ends in a line break
                ++end;
            const auto [id, added] = pieceIds.Insert(std::string_view(folded).substr(i, end - i));
            if (added) {
                pieceStarts.push_back(distinct.size());
                distinct.append(folded, i, end - i);
                distinct += '\n';
            }
            pieces.push_back(Piece{i, id, static_cast<std::uint32_t>(t)});
            i = end;
        }
    pieceStarts.push_back(distinct.size());

    // The words of each distinct piece, by their place in it.
    struct PieceWord {
        std::uint32_t offset, length, word;
    };
    std::vector<PieceWord> pieceWords;
    std::vector<std::uint32_t> pieceFirst(pieceStarts.size(), 0); // into pieceWords, per piece
    WordIds wordIds(distinct.size() / 16);
    std::size_t piece = 0;
    m_forms.Visit(distinct, [&](std::size_t offset, std::size_t length, bool number) {
        while (offset >= pieceStarts[piece + 1])
            pieceFirst[++piece] = static_cast<std::uint32_t>(pieceWords.size());
        if (number)
            return;
        const std::string_view word = std::string_view(distinct).substr(offset, length);
        const auto [id, added] = wordIds.Insert(word);
        if (added)
            m_words.emplace_back(word);
        pieceWords.push_back(PieceWord{static_cast<std::uint32_t>(offset - pieceStarts[piece]),
                                       static_cast<std::uint32_t>(length), id});
    });
    while (++piece < pieceFirst.size())
        pieceFirst[piece] = static_cast<std::uint32_t>(pieceWords.size());

    m_tokens.reserve(folded.size() / 8);
    for (const Piece& p : pieces) {
        const auto at = static_cast<std::uint32_t>(p.at - starts[p.text]);
        for (std::uint32_t w = pieceFirst[p.id]; w < pieceFirst[p.id + 1]; ++w)
            m_tokens.push_back(
                Token{at + pieceWords[w].offset, pieceWords[w].length, pieceWords[w].word, p.text});
    }
    // Tokens come in text order, so each text's tokens are one run.
    std::vector<std::uint32_t> firstOf(starts.size(), static_cast<std::uint32_t>(m_tokens.size()));
    for (std::size_t t = m_tokens.size(); t-- > 0;)
        firstOf[m_tokens[t].text] = static_cast<std::uint32_t>(t);
    for (std::size_t i = starts.size() - 1; i-- > 0;)
        firstOf[i] = std::min(firstOf[i], firstOf[i + 1]);
    for (std::size_t b = 0; b < m_branches.size(); ++b) {
        m_branches[b].nameFirst = firstOf[2 * b];
        m_branches[b].nameLast = firstOf[2 * b + 1];
        m_branches[b].listFirst = firstOf[2 * b + 1];
        m_branches[b].listLast = firstOf[2 * b + 2];
    }

    // Views beside their ids sort without a lookup per comparison.
    std::vector<std::pair<std::string_view, std::uint32_t>> order;
    order.reserve(m_words.size());
    for (std::uint32_t i = 0; i < m_words.size(); ++i)
        order.emplace_back(m_words[i], i);
    std::sort(order.begin(), order.end());
    m_sorted.resize(m_words.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        m_sorted[i] = order[i].second;
    m_rank.resize(m_words.size());
    for (std::uint32_t i = 0; i < m_sorted.size(); ++i)
        m_rank[m_sorted[i]] = i;
}

const std::string& WordIndex::StemOf(std::uint32_t word) const {
    if (m_stems.empty()) {
        m_stems.resize(m_words.size());
        m_stemmed.assign(m_words.size(), 0);
    }
    if (!m_stemmed[word]) {
        m_stems[word] = m_forms.Stem(m_words[word]);
        m_stemmed[word] = 1;
    }
    return m_stems[word];
}

std::vector<FoundBranch> WordIndex::Find(std::string_view query, QueryEnd end) const {
    const std::vector<TextWord> words = m_forms.Split(query);

    // Digits first: they are cheap and narrow the branches before any word is stemmed.
    std::vector<std::uint32_t> candidates;
    std::vector<std::size_t> letterWords;
    std::vector<std::string_view> prefixes;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!words[i].number) {
            letterWords.push_back(i);
            continue;
        }
        // "1,5" is one number to ICU, but no code begins with it.
        if (words[i].folded.empty() || !AllDigits(words[i].folded) ||
            words[i].folded.size() > kCodeDigits)
            return {};
        prefixes.push_back(words[i].folded);
    }
    if (letterWords.empty())
        return {};
    for (std::uint32_t b = 0; b < m_branches.size(); ++b) {
        const std::string& code = m_branches[b].code;
        if (std::all_of(prefixes.begin(), prefixes.end(),
                        [&](std::string_view p) { return code.compare(0, p.size(), p) == 0; }))
            candidates.push_back(b);
    }

    // Each word narrows the candidates; a long query of unknown words stops at the first.
    std::vector<Wanted> unique;
    std::vector<std::size_t> uniqueOf;                      // per word of letters
    std::unordered_map<std::string_view, std::size_t> seen; // a repeated word, once
    for (const std::size_t i : letterWords) {
        if (candidates.empty())
            return {};
        const TextWord& word = words[i];
        const bool typing = end == QueryEnd::Typing && i + 1 == words.size() &&
                            word.offset + word.length == query.size();
        if (!typing) {
            if (const auto known = seen.find(word.folded); known != seen.end()) {
                uniqueOf.push_back(known->second);
                continue;
            }
        }
        const std::string stem = m_forms.Stem(word.folded);
        if (stem.empty())
            return {};
        // A stem is a prefix of its word, so even a word of an equal stem is in this range.
        Wanted wanted;
        const auto from = std::lower_bound(
            m_sorted.begin(), m_sorted.end(), stem,
            [this](std::uint32_t w, const std::string& s) { return m_words[w] < s; });
        const auto to = std::partition_point(from, m_sorted.end(), [&](std::uint32_t w) {
            return m_words[w].compare(0, stem.size(), stem) == 0;
        });
        wanted.first = static_cast<std::uint32_t>(from - m_sorted.begin());
        wanted.last = static_cast<std::uint32_t>(to - m_sorted.begin());
        if (!typing && stem.size() < kShortestPrefixStem) {
            bool any = false;
            for (auto w = from; w != to; ++w) {
                const bool equal = StemOf(*w) == stem;
                wanted.equal.push_back(equal ? 1 : 0);
                any = any || equal;
            }
            if (!any)
                return {};
        }
        if (from == to)
            return {};
        const auto same = std::find(unique.begin(), unique.end(), wanted);
        uniqueOf.push_back(static_cast<std::size_t>(same - unique.begin()));
        if (!typing)
            seen.emplace(word.folded, uniqueOf.back());
        if (same != unique.end())
            continue;
        unique.push_back(wanted);
        std::erase_if(candidates, [&](std::uint32_t b) { return !Holds(m_branches[b], wanted); });
    }

    std::vector<FoundBranch> found;
    found.reserve(candidates.size());
    for (const std::uint32_t b : candidates) {
        const Branch& branch = m_branches[b];
        FoundBranch f;
        f.code = branch.code;
        f.name = branch.name;
        f.list = branch.list;
        std::vector<WordPlaces> places(unique.size());
        for (std::uint32_t t = branch.nameFirst; t < branch.nameLast; ++t) {
            bool matched = false;
            for (std::size_t u = 0; u < unique.size(); ++u) {
                if (Matches(unique[u], m_tokens[t].word)) {
                    places[u].inName.push_back({m_tokens[t].offset, m_tokens[t].length});
                    matched = true;
                }
            }
            f.inName = f.inName || matched;
            f.unmatchedInName += matched ? 0 : 1;
        }
        for (std::uint32_t t = branch.listFirst; t < branch.listLast; ++t)
            for (std::size_t u = 0; u < unique.size(); ++u)
                if (Matches(unique[u], m_tokens[t].word))
                    places[u].inList.push_back({m_tokens[t].offset, m_tokens[t].length});
        f.words.reserve(uniqueOf.size());
        for (const std::size_t u : uniqueOf)
            f.words.push_back(places[u]);
        found.push_back(std::move(f));
    }
    std::stable_sort(found.begin(), found.end(), [](const FoundBranch& a, const FoundBranch& b) {
        if (a.inName != b.inName)
            return a.inName;
        if (a.unmatchedInName != b.unmatchedInName)
            return a.unmatchedInName < b.unmatchedInName;
        return a.code < b.code;
    });
    return found;
}

std::vector<TextSpan> NameSpans(const FoundBranch& found) {
    std::vector<TextSpan> spans;
    for (const WordPlaces& w : found.words)
        spans.insert(spans.end(), w.inName.begin(), w.inName.end());
    return Merged(std::move(spans));
}

std::vector<TextSpan> ListSpans(const FoundBranch& found) {
    std::vector<TextSpan> spans;
    for (const WordPlaces& w : found.words)
        spans.insert(spans.end(), w.inList.begin(), w.inList.end());
    return Merged(std::move(spans));
}

std::string MatchedListItems(const FoundBranch& found, std::vector<TextSpan>* shown) {
    const std::vector<TextSpan> spans = ListSpans(found);
    if (shown != nullptr)
        shown->clear();
    const std::string& list = found.list;
    std::string out;
    auto next = spans.begin();
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i <= list.size(); ++i) {
        const char c = i < list.size() ? list[i] : ',';
        if (c == '(' || c == '[')
            ++depth;
        else if ((c == ')' || c == ']') && depth > 0)
            --depth;
        if (i < list.size() && (depth > 0 || (c != ',' && c != ';')))
            continue;
        const auto first = next;
        while (next != spans.end() && next->offset < i)
            ++next;
        if (first != next) {
            if (!out.empty())
                out += ", ";
            const std::string_view item = Trim(std::string_view(list).substr(start, i - start));
            const std::size_t from = static_cast<std::size_t>(item.data() - list.data());
            if (shown != nullptr)
                for (auto s = first; s != next; ++s)
                    shown->push_back({out.size() + s->offset - from, s->length});
            out += item;
        }
        start = i + 1;
    }
    return out;
}

} // namespace okonh
