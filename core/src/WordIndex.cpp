// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/WordIndex.h"

#include "okonh/ClassifierTable.h"
#include "okonh/Record.h"
#include "okonh/RussianDictionary.h"
#include "okonh/Text.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <tuple>
#include <unordered_map>

namespace okonh {
namespace {

// A branch code has five digits; a longer run of digits cannot begin one.
constexpr std::size_t kCodeDigits = 5;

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

// Edits (a letter put in, left out, changed, or two swapped) from `a` to `b`; any count above
// `limit` is given as limit + 1.
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t limit) {
    const std::size_t n = b.size();
    std::vector<std::size_t> before(n + 1), previous(n + 1), row(n + 1);
    for (std::size_t j = 0; j <= n; ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        std::size_t least = row[0];
        for (std::size_t j = 1; j <= n; ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
            least = std::min(least, row[j]);
        }
        if (least > limit)
            return limit + 1;
        std::swap(before, previous);
        std::swap(previous, row);
    }
    return std::min(previous[n], limit + 1);
}

} // namespace

WordIndex::WordIndex(const ClassifierTable& names, const ClassifierTable& enterprises)
    : WordIndex(names, enterprises, RussianDictionary::OfThisRun()) {}

WordIndex::WordIndex(const ClassifierTable& names, const ClassifierTable& enterprises,
                     RussianDictionary* dictionary)
    : m_dictionary(dictionary) {
    Build(names, enterprises);
}

void WordIndex::Build(const ClassifierTable& names, const ClassifierTable& enterprises) {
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
        const std::string_view record = names.At(i);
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

    // The texts are joined into one copy, each ending in a line break.
    std::string joined;
    std::vector<std::size_t> starts; // of each text in `joined`: name and list of each branch
    std::size_t size = 0;
    for (const Branch& branch : m_branches)
        size += branch.name.size() + branch.list.size() + 2;
    joined.reserve(size);
    for (const Branch& branch : m_branches)
        for (const std::string* text : {&branch.name, &branch.list}) {
            starts.push_back(joined.size());
            joined += *text;
            joined += '\n';
        }
    starts.push_back(joined.size());

    // A blank or a line break always ends a word, so the texts are cut there into pieces and
    // only the distinct pieces go through the word breaks, in one pass over a copy of them
    // joined by line breaks: the lists repeat their words so much that this is a fifth of the
    // text, and the word breaks were half the cost of the index.
    struct Piece {
        std::size_t at;     // in `joined`
        std::uint32_t id;   // distinct piece
        std::uint32_t text; // as in Token
    };
    std::vector<Piece> pieces;
    pieces.reserve(joined.size() / 8);
    WordIds pieceIds(joined.size() / 64);
    std::string distinct;                 // each distinct piece once, each ending in a line break
    std::vector<std::size_t> pieceStarts; // of each distinct piece in `distinct`
    distinct.reserve(joined.size() / 4);
    for (std::size_t t = 0; t + 1 < starts.size(); ++t)
        for (std::size_t i = starts[t]; i < starts[t + 1];) {
            const char c = joined[i];
            if (c == ' ' || c == '\n') {
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            while (joined[end] != ' ' && joined[end] != '\n') // every text ends in a line break
                ++end;
            const auto [id, added] = pieceIds.Insert(std::string_view(joined).substr(i, end - i));
            if (added) {
                pieceStarts.push_back(distinct.size());
                distinct.append(joined, i, end - i);
                distinct += '\n';
            }
            pieces.push_back(Piece{i, id, static_cast<std::uint32_t>(t)});
            i = end;
        }
    pieceStarts.push_back(distinct.size());

    // The words of each distinct piece, by their place in it. Folding keeps every byte in its
    // place, so the folded words are written over a copy of the pieces and looked at there.
    struct PieceWord {
        std::uint32_t offset, length, word;
    };
    std::vector<PieceWord> pieceWords;
    std::vector<std::uint32_t> pieceFirst(pieceStarts.size(), 0); // into pieceWords, per piece
    std::string folded = distinct;
    std::string word;
    std::size_t piece = 0;
    m_forms.Visit(distinct, [&](std::size_t offset, std::size_t length, bool number) {
        while (offset >= pieceStarts[piece + 1])
            pieceFirst[++piece] = static_cast<std::uint32_t>(pieceWords.size());
        if (number)
            return;
        word.clear();
        WordForms::FoldWord(std::string_view(distinct).substr(offset, length), word);
        folded.replace(offset, length, word);
        pieceWords.push_back(
            PieceWord{static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length), 0});
    });
    while (++piece < pieceFirst.size())
        pieceFirst[piece] = static_cast<std::uint32_t>(pieceWords.size());
    WordIds wordIds(distinct.size() / 16);
    piece = 0;
    for (PieceWord& w : pieceWords) {
        const auto [id, added] =
            wordIds.Insert(std::string_view(folded).substr(w.offset, w.length));
        if (added)
            m_words.emplace_back(folded, w.offset, w.length);
        w.word = id;
    }
    for (std::size_t p = 0; p + 1 < pieceStarts.size(); ++p)
        for (std::uint32_t w = pieceFirst[p]; w < pieceFirst[p + 1]; ++w)
            pieceWords[w].offset -= static_cast<std::uint32_t>(pieceStarts[p]);

    m_tokens.reserve(joined.size() / 8);
    m_uses.assign(m_words.size(), 0);
    for (const Piece& p : pieces) {
        const auto at = static_cast<std::uint32_t>(p.at - starts[p.text]);
        for (std::uint32_t w = pieceFirst[p.id]; w < pieceFirst[p.id + 1]; ++w) {
            m_tokens.push_back(
                Token{at + pieceWords[w].offset, pieceWords[w].length, pieceWords[w].word, p.text});
            ++m_uses[pieceWords[w].word];
        }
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

    // What each word is found by. A lemma's sources are asked once, however many forms it has.
    m_known.assign(m_words.size(), 0);
    std::unordered_map<std::string, std::vector<std::string>> sourcesOf;
    for (std::uint32_t w = 0; w < m_words.size(); ++w) {
        m_byStem[m_forms.Stem(m_words[w])].push_back(w);
        if (m_dictionary == nullptr)
            continue;
        const std::vector<std::string> lemmas = m_dictionary->Lemmas(m_words[w]);
        m_known[w] = lemmas.empty() ? 0 : 1;
        std::vector<std::string> roots;
        for (const std::string& lemma : lemmas) {
            m_byLemma[lemma].push_back(w);
            auto [sources, added] = sourcesOf.try_emplace(lemma);
            if (added)
                sources->second = m_dictionary->Sources(lemma);
            roots.push_back(lemma);
            roots.insert(roots.end(), sources->second.begin(), sources->second.end());
        }
        std::sort(roots.begin(), roots.end());
        roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
        for (const std::string& root : roots)
            m_byRoot[root].push_back(w);
    }
}

const WordIndex::Wanted& WordIndex::WantedFor(const std::string& folded, bool typing) const {
    std::string key = folded;
    key += typing ? '\1' : '\0';
    if (const auto known = m_wanted.find(key); known != m_wanted.end())
        return known->second;
    Wanted wanted(m_words.size(), 0);
    const auto mark = [&](const std::vector<std::uint32_t>* words, MatchKind kind) {
        if (words != nullptr)
            for (const std::uint32_t w : *words)
                if (wanted[w] == 0 || wanted[w] > static_cast<std::uint8_t>(kind) + 1)
                    wanted[w] = static_cast<std::uint8_t>(kind) + 1;
    };
    const auto at = [](const auto& map, const std::string& key) {
        const auto found = map.find(key);
        return found == map.end() ? nullptr : &found->second;
    };
    std::vector<std::string> lemmas;
    if (m_dictionary != nullptr)
        lemmas = m_dictionary->Lemmas(folded);
    std::vector<std::string> roots;
    for (const std::string& lemma : lemmas) {
        mark(at(m_byLemma, lemma), MatchKind::Lemma);
        roots.push_back(lemma);
        const std::vector<std::string> sources = m_dictionary->Sources(lemma);
        roots.insert(roots.end(), sources.begin(), sources.end());
    }
    const std::string stem = m_forms.Stem(folded);
    if (const auto* same = at(m_byStem, stem); same != nullptr && !stem.empty())
        for (const std::uint32_t w : *same)
            if (lemmas.empty() || !m_known[w])
                wanted[w] = static_cast<std::uint8_t>(MatchKind::Lemma) + 1;
    for (const std::string& root : roots)
        mark(at(m_byRoot, root), MatchKind::Related);
    if (typing && !stem.empty()) {
        // A stem is a prefix of its word, so the words that begin with it are one range.
        const auto from = std::lower_bound(
            m_sorted.begin(), m_sorted.end(), stem,
            [this](std::uint32_t w, const std::string& s) { return m_words[w] < s; });
        for (auto w = from; w != m_sorted.end() && m_words[*w].compare(0, stem.size(), stem) == 0;
             ++w)
            if (wanted[*w] == 0)
                wanted[*w] = static_cast<std::uint8_t>(MatchKind::Prefix) + 1;
    }
    return m_wanted.emplace(std::move(key), std::move(wanted)).first->second;
}

std::vector<FoundBranch> WordIndex::Find(std::string_view query, QueryEnd end,
                                         std::vector<UnfoundWord>* unfound) const {
    if (unfound != nullptr)
        unfound->clear();
    // Only between searches: a search holds on to what it took from here.
    constexpr std::size_t kWordsKept = 256;
    if (m_wanted.size() >= kWordsKept)
        m_wanted.clear();
    const std::vector<TextWord> words = m_forms.Split(query);

    // Digits first: they are cheap and narrow the branches before any word is looked up.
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
    // Stop words count only in a query of nothing else.
    if (std::any_of(letterWords.begin(), letterWords.end(),
                    [&](std::size_t i) { return !WordForms::IsStopWord(words[i].folded); }))
        std::erase_if(letterWords,
                      [&](std::size_t i) { return WordForms::IsStopWord(words[i].folded); });
    if (letterWords.empty())
        return {};
    std::vector<std::uint32_t> candidates;
    for (std::uint32_t b = 0; b < m_branches.size(); ++b) {
        const std::string& code = m_branches[b].code;
        if (std::all_of(prefixes.begin(), prefixes.end(),
                        [&](std::string_view p) { return code.compare(0, p.size(), p) == 0; }))
            candidates.push_back(b);
    }

    // Each word narrows the candidates; a long query of unknown words stops at the first,
    // unless the words found nowhere are asked for.
    std::vector<const Wanted*> unique;
    std::vector<std::size_t> uniqueOf; // per word looked for
    std::unordered_map<std::string, std::size_t> seen;
    std::vector<int> unfoundOf; // per unique word, its place in `unfound`, or -1
    bool failed = false;
    for (const std::size_t i : letterWords) {
        if (candidates.empty() && unfound == nullptr)
            return {};
        const TextWord& word = words[i];
        const bool typing = end == QueryEnd::Typing && i + 1 == words.size() &&
                            word.offset + word.length == query.size();
        std::string key = word.folded;
        key += typing ? '\1' : '\0';
        if (const auto known = seen.find(key); known != seen.end()) {
            uniqueOf.push_back(known->second);
            if (unfound != nullptr && unfoundOf[known->second] >= 0)
                (*unfound)[static_cast<std::size_t>(unfoundOf[known->second])].repeated.push_back(
                    {word.offset, word.length});
            continue;
        }
        const Wanted& wanted = WantedFor(word.folded, typing);
        uniqueOf.push_back(unique.size());
        unfoundOf.push_back(-1);
        seen.emplace(std::move(key), unique.size());
        unique.push_back(&wanted);
        if (std::find_if(wanted.begin(), wanted.end(), [](std::uint8_t k) { return k != 0; }) ==
            wanted.end()) {
            failed = true;
            if (unfound != nullptr) {
                unfoundOf.back() = static_cast<int>(unfound->size());
                unfound->push_back({{word.offset, word.length}, {}, Nearest(word.folded)});
            }
            continue;
        }
        std::erase_if(candidates, [&](std::uint32_t b) { return !Holds(m_branches[b], wanted); });
    }
    if (failed)
        return {};

    // Places of each word, and the nearest run of tokens that holds every word: name tokens
    // count from 0, list tokens from kListAt, so that a pair split between them is the farthest.
    constexpr std::size_t kListAt = std::size_t{1} << 20;
    std::vector<FoundBranch> found;
    found.reserve(candidates.size());
    std::vector<std::pair<std::size_t, std::size_t>> hits; // (position, unique word)
    std::vector<std::size_t> inWindow(unique.size());
    for (const std::uint32_t b : candidates) {
        const Branch& branch = m_branches[b];
        FoundBranch f;
        f.code = branch.code;
        f.name = branch.name;
        f.list = branch.list;
        std::vector<WordPlaces> places(unique.size());
        std::vector<std::uint8_t> best(unique.size(), 0xFF);
        hits.clear();
        for (std::uint32_t t = branch.nameFirst; t < branch.listLast; ++t) {
            const bool name = t < branch.nameLast;
            bool matched = false;
            for (std::size_t u = 0; u < unique.size(); ++u) {
                const std::uint8_t kind = (*unique[u])[m_tokens[t].word];
                if (kind == 0)
                    continue;
                (name ? places[u].inName : places[u].inList)
                    .push_back({m_tokens[t].offset, m_tokens[t].length});
                best[u] = std::min<std::uint8_t>(best[u], kind - 1);
                hits.emplace_back(name ? t - branch.nameFirst : kListAt + t - branch.listFirst, u);
                matched = true;
            }
            if (name) {
                f.inName = f.inName || matched;
                f.unmatchedInName += matched ? 0 : 1;
            }
        }
        for (std::size_t u = 0; u < unique.size(); ++u) {
            places[u].kind = static_cast<MatchKind>(best[u]);
            f.wordsInName += places[u].inName.empty() ? 0 : 1;
            f.related += places[u].kind == MatchKind::Related ? 1 : 0;
            f.prefixes += places[u].kind == MatchKind::Prefix ? 1 : 0;
        }
        if (unique.size() > 1) {
            std::fill(inWindow.begin(), inWindow.end(), 0);
            std::size_t covered = 0, from = 0;
            f.spread = std::numeric_limits<std::size_t>::max();
            for (std::size_t to = 0; to < hits.size(); ++to) {
                covered += inWindow[hits[to].second]++ == 0 ? 1 : 0;
                for (; covered == unique.size(); ++from) {
                    f.spread = std::min(f.spread, hits[to].first - hits[from].first);
                    covered -= --inWindow[hits[from].second] == 0 ? 1 : 0;
                }
            }
        }
        f.words.reserve(uniqueOf.size());
        for (const std::size_t u : uniqueOf)
            f.words.push_back(places[u]);
        found.push_back(std::move(f));
    }
    std::stable_sort(found.begin(), found.end(), [](const FoundBranch& a, const FoundBranch& b) {
        return std::tie(a.prefixes, a.related, b.wordsInName, a.spread, a.unmatchedInName, a.code) <
               std::tie(b.prefixes, b.related, a.wordsInName, b.spread, b.unmatchedInName, b.code);
    });
    return found;
}

std::vector<std::string> WordIndex::Nearest(std::string_view folded) const {
    // One letter off for a short word, two for a longer one: more finds words of other roots.
    const std::size_t limit = folded.size() <= 5 ? 1 : 2;
    std::vector<std::tuple<std::size_t, std::uint32_t, std::string_view>> near;
    for (std::uint32_t w = 0; w < m_words.size(); ++w) {
        const std::string& word = m_words[w];
        if (word.size() + limit < folded.size() || folded.size() + limit < word.size() ||
            WordForms::IsStopWord(word))
            continue;
        const std::size_t d = EditDistance(folded, word, limit);
        if (d <= limit && d > 0)
            near.emplace_back(d, std::numeric_limits<std::uint32_t>::max() - m_uses[w], word);
    }
    std::sort(near.begin(), near.end());
    constexpr std::size_t kShown = 3;
    std::vector<std::string> out;
    for (std::size_t i = 0; i < near.size() && i < kShown; ++i)
        out.emplace_back(std::get<2>(near[i]));
    return out;
}

std::string WordIndex::WithNearestWords(std::string_view query,
                                        const std::vector<UnfoundWord>& unfound) const {
    std::vector<std::pair<TextSpan, const std::string*>> replaced;
    for (const UnfoundWord& u : unfound) {
        if (u.nearest.empty())
            continue;
        replaced.emplace_back(u.place, &u.nearest.front());
        for (const TextSpan& again : u.repeated)
            replaced.emplace_back(again, &u.nearest.front());
    }
    if (replaced.empty())
        return {};
    // Made of the query's words as Find split them, not by splicing the new word into the
    // text: what stood beside the old one ("2Н@", "обувь17") could join the new word or make a
    // word of its own, and the query offered would again find nothing.
    std::string out;
    std::size_t end = 0;
    bool any = false;
    m_forms.Visit(query, [&](std::size_t offset, std::size_t length, bool) {
        if (!out.empty())
            out += ' ';
        const auto word = std::find_if(replaced.begin(), replaced.end(), [&](const auto& r) {
            return r.first == TextSpan{offset, length};
        });
        any = any || word != replaced.end();
        out +=
            word != replaced.end() ? std::string_view(*word->second) : query.substr(offset, length);
        end = offset + length;
    });
    if (!any)
        return {};
    if (end < query.size())
        out += ' ';
    return out;
}

} // namespace okonh
