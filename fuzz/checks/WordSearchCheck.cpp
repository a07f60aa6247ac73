// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Checks.h"
#include "okonh/Classifier.h"
#include "okonh/ClassifierTable.h"
#include "okonh/RussianDictionary.h"
#include "okonh/WordIndex.h"

#include <algorithm>
#include <limits>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace okonh::fuzz {
namespace {

// The input's first line is the query; every later line is the name of a branch of its own code,
// and a line that begins with a TAB is the list of the branch named before it.
struct Input {
    std::string query;
    ClassifierTable names, lists;
};

// Names take codes from 10000 up, and a list takes the code of the name before it. Input
// "q\nfoo\n\tbar" gives query "q", name record "10000\tfoo\t" and list record "10000\tbar\t".
Input Read(std::string_view input) {
    Input in;
    const std::size_t eol = input.find('\n');
    // Without a line break find gives npos, so the whole input is the query, the loop below does
    // not run and both tables stay empty.
    in.query = input.substr(0, eol);
    int code = 10000;
    for (std::size_t at = eol; at != std::string_view::npos && at < input.size();) {
        // `at` stands on the line break before the line being read. An input that ends in a line
        // break therefore yields one last empty line, which becomes a branch with an empty name.
        const std::size_t next = input.find('\n', at + 1);
        std::string_view line = input.substr(
            at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
        at = next;
        // The search for a TAB starts at 1, so the leading TAB that marks a list is let through.
        // The bound on the code keeps it at five digits, which Branches relies on when it cuts
        // records by position.
        if (line.find('\t', 1) != std::string_view::npos || code > 99999)
            continue; // a TAB inside would end the record's text early
        if (!line.empty() && line.front() == '\t') {
            // A list that comes before the first name has no branch to belong to and is dropped.
            if (code > 10000)
                in.lists.Add(std::to_string(code - 1) + std::string(line) + "\t");
        } else {
            in.names.Add(std::to_string(code++) + "\t" + std::string(line) + "\t");
        }
    }
    return in;
}

struct Branch {
    std::string code, name, list;
};

// One word of the query with what Kind needs to match it; `place` is where it stands in the query
// and is reported back when no text holds the word.
struct Wanted {
    std::string folded, stem;
    std::vector<std::string> lemmas, roots;
    // Set for a word that may still be unfinished; only such a word can match by its beginning.
    bool typing;
    TextSpan place;
};

// An empty list shares nothing, so a word the dictionary does not know cannot match through lemmas
// or roots.
bool Shares(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return std::any_of(a.begin(), a.end(), [&](const std::string& x) {
        return std::find(b.begin(), b.end(), x) != b.end();
    });
}

struct Looked {
    std::vector<std::string> lemmas, roots;
};

// With no dictionary both lists stay empty, and Kind is left with stems and beginnings alone.
Looked Look(RussianDictionary* dictionary, const std::string& folded) {
    Looked l;
    if (dictionary == nullptr)
        return l;
    // The dictionary answers a word the same at every call; asking it once keeps the fuzzer
    // quick enough to try many inputs.
    static std::unordered_map<std::string, Looked> asked;
    // The key is the folded word alone, without the dictionary, so answers from two different
    // dictionaries would be mixed up in one run.
    if (const auto known = asked.find(folded); known != asked.end())
        return known->second;
    // Bounds the memory of a long run. Dropping all entries costs only repeated look-ups, as
    // callers hold copies and not references into the map.
    if (asked.size() > 100000)
        asked.clear();
    l.lemmas = dictionary->Lemmas(folded);
    // Roots start out as the lemmas themselves, so a word also matches as related when its lemma
    // is a source of the other word, not just when both have a common source.
    l.roots = l.lemmas;
    for (const std::string& lemma : l.lemmas) {
        const std::vector<std::string> sources = dictionary->Sources(lemma);
        l.roots.insert(l.roots.end(), sources.begin(), sources.end());
    }
    asked.emplace(folded, l);
    return l;
}

// 0 when the text's word does not match, else 1 + MatchKind.
int Kind(WordForms& forms, RussianDictionary* dictionary, const Wanted& q, const TextWord& w) {
    if (w.number)
        return 0;
    const Looked t = Look(dictionary, w.folded);
    const std::string stem = forms.Stem(w.folded);
    // Equal stems count only when the dictionary gives no lemmas for at least one of the two
    // words; when it knows both, its lemmas decide. The kinds are tried in this order, and the
    // first that fits is returned.
    if (Shares(q.lemmas, t.lemmas) ||
        (!q.stem.empty() && stem == q.stem && (q.lemmas.empty() || t.lemmas.empty())))
        return 1 + static_cast<int>(MatchKind::Lemma);
    if (Shares(q.roots, t.roots))
        return 1 + static_cast<int>(MatchKind::Related);
    // The text's word must begin with the stem of the typed word, not with the word as typed. A
    // text word shorter than the stem compares unequal.
    if (q.typing && !q.stem.empty() && w.folded.compare(0, q.stem.size(), q.stem) == 0)
        return 1 + static_cast<int>(MatchKind::Prefix);
    return 0;
}

// The search done the slow way: every text split and every word looked up at every call.
std::vector<FoundBranch> Reference(WordForms& forms, RussianDictionary* dictionary,
                                   const std::vector<Branch>& branches, std::string_view query,
                                   QueryEnd end, std::vector<std::vector<TextSpan>>& unfound) {
    // Cleared before any return, so a query refused early reports no unfound words left over from
    // the caller.
    unfound.clear();
    const std::vector<TextWord> words = forms.Split(query);
    std::vector<std::string> prefixes;
    std::vector<Wanted> wanted;
    // Stop words are skipped below unless the query has nothing else to search for. Numbers do not
    // count as something else.
    bool onlyStopWords = true;
    for (const TextWord& w : words)
        onlyStopWords = onlyStopWords && (w.number || WordForms::IsStopWord(w.folded));
    for (std::size_t i = 0; i < words.size(); ++i) {
        const TextWord& w = words[i];
        if (w.number) {
            // A number limits the search to codes that begin with it: 21 keeps 21241 and drops
            // 10000. One longer than a code, or with anything but digits in it, makes the whole
            // query find nothing.
            if (w.folded.empty() || w.folded.size() > 5 ||
                w.folded.find_first_not_of("0123456789") != std::string::npos)
                return {};
            prefixes.push_back(w.folded);
            continue;
        }
        if (!onlyStopWords && WordForms::IsStopWord(w.folded))
            continue;
        // Only the last word can be unfinished, and only when it touches the end of the query: in
        // "ab cd" the second word has offset 3 and length 2, and 5 is the query's size. A space
        // after it means it is finished.
        const bool typing =
            end == QueryEnd::Typing && i + 1 == words.size() && w.offset + w.length == query.size();
        const Looked l = Look(dictionary, w.folded);
        wanted.push_back(
            {w.folded, forms.Stem(w.folded), l.lemmas, l.roots, typing, {w.offset, w.length}});
    }
    // A query of numbers alone finds nothing here, and reports nothing as unfound.
    if (wanted.empty())
        return {};
    // A word that no text holds, wherever its code; a word repeated is named once, with the
    // places where it stands again.
    struct Asked {
        std::string key;
        std::vector<TextSpan> places;
        bool anywhere;
    };
    std::vector<Asked> asked;
    for (const Wanted& q : wanted) {
        // The "+" keeps a finished word apart from the same word still being typed, since the
        // second can match more. "milk milk" under QueryEnd::Typing gives two keys, "milk" and
        // "milk+".
        const std::string key = q.folded + (q.typing ? "+" : "");
        const auto known =
            std::find_if(asked.begin(), asked.end(), [&](const Asked& a) { return a.key == key; });
        if (known != asked.end()) {
            known->places.push_back(q.place);
            continue;
        }
        bool anywhere = false;
        for (const Branch& b : branches)
            for (const std::string* text : {&b.name, &b.list})
                for (const TextWord& w : forms.Split(*text))
                    anywhere = anywhere || Kind(forms, dictionary, q, w) != 0;
        asked.push_back({key, {q.place}, anywhere});
    }
    for (const Asked& a : asked)
        if (!a.anywhere)
            unfound.push_back(a.places);
    if (!unfound.empty())
        return {};
    // Words of the list are numbered from here, far past those of a name, so a stretch that
    // crosses from name to list is wide. Name word 2 and list word 3 lie 1048577 apart.
    constexpr std::size_t kListAt = std::size_t{1} << 20;
    std::vector<FoundBranch> found;
    for (const Branch& b : branches) {
        if (!std::all_of(prefixes.begin(), prefixes.end(),
                         [&](const std::string& p) { return b.code.compare(0, p.size(), p) == 0; }))
            continue;
        // `words` gets one entry for each wanted word, in the same order, so index k means the
        // same word in both.
        FoundBranch f{b.code, b.name, b.list, std::vector<WordPlaces>(wanted.size()), false, 0};
        std::vector<std::pair<std::size_t, std::size_t>> hits; // (position, word)
        bool all = true;
        for (std::size_t k = 0; k < wanted.size(); ++k) {
            int best = 0;
            for (const bool name : {true, false}) {
                std::size_t position = name ? 0 : kListAt;
                for (const TextWord& w : forms.Split(name ? b.name : b.list)) {
                    // Numbers are passed over without advancing the position, so two words with a
                    // number between them still count as neighbours.
                    if (w.number)
                        continue;
                    if (const int kind = Kind(forms, dictionary, wanted[k], w); kind != 0) {
                        (name ? f.words[k].inName : f.words[k].inList)
                            .push_back({w.offset, w.length});
                        // Zero means no match yet, so it must not enter the minimum; after that
                        // the lowest kind met in name or list stays.
                        best = best == 0 ? kind : std::min(best, kind);
                        hits.emplace_back(position, k);
                    }
                    ++position;
                }
            }
            all = all && best != 0;
            // Undoes the 1 that Kind adds. An unmatched word becomes kind 0 here, which does no
            // harm to the result because its branch is dropped just below.
            f.words[k].kind = static_cast<MatchKind>(std::max(best, 1) - 1);
        }
        if (!all)
            continue;
        // A second pass over the name, this time by text word: each one that no wanted word
        // matches adds to unmatchedInName, so one match in a name of three words leaves 2.
        for (const TextWord& w : forms.Split(b.name)) {
            if (w.number)
                continue;
            const bool hit = std::any_of(wanted.begin(), wanted.end(), [&](const Wanted& q) {
                return Kind(forms, dictionary, q, w) != 0;
            });
            f.inName = f.inName || hit;
            f.unmatchedInName += hit ? 0 : 1;
        }
        // A word typed twice counts once: repeating it does not make it weigh more.
        std::vector<std::string> distinct;
        for (std::size_t k = 0; k < wanted.size(); ++k) {
            const std::string key = wanted[k].folded + (wanted[k].typing ? "+" : "");
            if (std::find(distinct.begin(), distinct.end(), key) != distinct.end())
                continue;
            distinct.push_back(key);
            f.wordsInName += f.words[k].inName.empty() ? 0 : 1;
            f.related += f.words[k].kind == MatchKind::Related ? 1 : 0;
            f.prefixes += f.words[k].kind == MatchKind::Prefix ? 1 : 0;
        }
        // Every stretch of hits that holds each distinct word of the query.
        if (distinct.size() > 1) {
            std::sort(hits.begin(), hits.end());
            // The maximum does not survive the loops: each wanted word has a hit by now, so at
            // least the stretch from first to last hit holds them all.
            f.spread = std::numeric_limits<std::size_t>::max();
            // The spread is the shortest such stretch. Hits at 0, 4 and 5 for words A, A and B
            // give 1, from the last two; one text word that matches both A and B gives 0.
            for (std::size_t i = 0; i < hits.size(); ++i)
                for (std::size_t j = i; j < hits.size(); ++j) {
                    std::vector<std::string> held;
                    for (std::size_t k = i; k <= j; ++k) {
                        const Wanted& q = wanted[hits[k].second];
                        held.push_back(q.folded + (q.typing ? "+" : ""));
                    }
                    if (std::all_of(distinct.begin(), distinct.end(), [&](const std::string& d) {
                            return std::find(held.begin(), held.end(), d) != held.end();
                        }))
                        f.spread = std::min(f.spread, hits[j].first - hits[i].first);
                }
        }
        found.push_back(std::move(f));
    }
    // Fewer prefix and related matches come first, then more words in the name (a and b are
    // swapped there to turn the order), a smaller spread, fewer unmatched name words and last the
    // lower code.
    std::stable_sort(found.begin(), found.end(), [](const FoundBranch& a, const FoundBranch& b) {
        return std::tie(a.prefixes, a.related, b.wordsInName, a.spread, a.unmatchedInName, a.code) <
               std::tie(b.prefixes, b.related, a.wordsInName, b.spread, b.unmatchedInName, b.code);
    });
    return found;
}

std::string Compare(const std::vector<FoundBranch>& got, const std::vector<FoundBranch>& want,
                    const char* what) {
    if (got.size() != want.size())
        return std::string(what) + ": the index found " + std::to_string(got.size()) +
               " branches, a plain scan " + std::to_string(want.size());
    // Results are compared place by place, so a right set of branches in another order fails too.
    for (std::size_t i = 0; i < got.size(); ++i) {
        const FoundBranch& g = got[i];
        const FoundBranch& w = want[i];
        if (g.code != w.code || g.name != w.name || g.list != w.list)
            return std::string(what) + ": result " + std::to_string(i) + " is " + g.code +
                   ", a plain scan has " + w.code;
        if (g.inName != w.inName || g.unmatchedInName != w.unmatchedInName ||
            g.wordsInName != w.wordsInName || g.related != w.related || g.prefixes != w.prefixes ||
            g.spread != w.spread || g.words.size() != w.words.size())
            return std::string(what) + ": ranking facts of " + g.code + " differ";
        // The sizes of `words` were compared above, so k stays in range for both results.
        for (std::size_t k = 0; k < g.words.size(); ++k)
            if (g.words[k].inName != w.words[k].inName || g.words[k].inList != w.words[k].inList ||
                g.words[k].kind != w.words[k].kind)
                return std::string(what) + ": places of word " + std::to_string(k) + " in " +
                       g.code + " differ";
        for (const TextSpan& s : ListSpans(g))
            if (s.offset + s.length > g.list.size())
                return std::string(what) + ": a place lies outside the list of " + g.code;
        for (const TextSpan& s : NameSpans(g))
            if (s.offset + s.length > g.name.size())
                return std::string(what) + ": a place lies outside the name of " + g.code;
        // The matched items may exceed the list by two bytes for each place: a list of 30 bytes
        // with 3 places allows 36.
        const std::string items = MatchedListItems(g);
        if (items.size() > g.list.size() + 2 * ListSpans(g).size())
            return std::string(what) + ": the matched items of " + g.code + " outgrow the list";
    }
    return {};
}

// Cuts records of five code characters, a TAB, the text and a closing TAB: "10000\tabc\t" has 10
// bytes, so 3 are taken from offset 6. A record must have at least 7 bytes.
std::vector<Branch> Branches(const ClassifierTable& names, const ClassifierTable& lists) {
    std::vector<Branch> branches;
    for (std::size_t i = 0; i < names.Count(); ++i) {
        const std::string_view r = names.At(i);
        Branch b{std::string(r.substr(0, 5)), std::string(r.substr(6, r.size() - 7)), {}};
        // The first list record with the branch's code is used and later ones are ignored; a
        // branch without one keeps an empty list.
        for (std::size_t j = 0; j < lists.Count(); ++j)
            if (lists.At(j).compare(0, 5, b.code) == 0) {
                b.list = std::string(lists.At(j).substr(6, lists.At(j).size() - 7));
                break;
            }
        branches.push_back(std::move(b));
    }
    return branches;
}

// Builds the index over the given tables and holds it against Reference, once for each query end.
// An empty string means they agree; `what` names the tables in a failure.
std::string CheckOn(const ClassifierTable& names, const ClassifierTable& lists,
                    std::string_view query, const char* what) {
    static WordForms forms;
    RussianDictionary* dictionary = RussianDictionary::OfThisRun();
    const WordIndex index(names, lists, dictionary);
    const std::vector<Branch> branches = Branches(names, lists);
    for (const QueryEnd end : {QueryEnd::Whole, QueryEnd::Typing}) {
        std::vector<UnfoundWord> unfound;
        const auto got = index.Find(query, end, &unfound);
        std::vector<std::vector<TextSpan>> unfoundWanted;
        const auto want = Reference(forms, dictionary, branches, query, end, unfoundWanted);
        if (auto failed = Compare(got, want, what); !failed.empty())
            return failed;
        if (unfound.size() != unfoundWanted.size())
            return std::string(what) + ": the index found " + std::to_string(unfound.size()) +
                   " words nowhere, a plain scan " + std::to_string(unfoundWanted.size());
        for (std::size_t i = 0; i < unfound.size(); ++i) {
            // The index keeps the first place apart from the repeats, while Reference has them in
            // one list with the first in front, so they are joined in that order.
            std::vector<TextSpan> places{unfound[i].place};
            places.insert(places.end(), unfound[i].repeated.begin(), unfound[i].repeated.end());
            if (places != unfoundWanted[i])
                return std::string(what) + ": unfound word " + std::to_string(i) + " differs";
            // A word offered may be at most two bytes longer than the unfound one and may not be
            // empty.
            for (const std::string& near : unfound[i].nearest)
                if (near.empty() || near.size() > unfound[i].place.length + 2)
                    return std::string(what) + ": a word far from the unfound one is offered";
        }
        // Searching what is offered instead finds no less than what was asked for.
        if (const std::string instead = index.WithNearestWords(query, unfound); !instead.empty()) {
            // The count must go down: with 2 words unfound, the new query may leave 1 or 0. An
            // offer made when nothing was unfound fails as well.
            std::vector<UnfoundWord> again;
            index.Find(instead, end, &again);
            if (again.size() >= unfound.size())
                return std::string(what) + ": the words offered are found nowhere either";
        }
    }
    return {};
}

} // namespace

std::string CheckWordSearch(std::string_view input) {
    const Input in = Read(input);
    if (auto failed = CheckOn(in.names, in.lists, in.query, "own tables"); !failed.empty())
        return failed;
    // Loaded once, at the first input that gets this far, and kept for the rest of the run. Its
    // query stays empty; the input's own is used with these tables.
    static const Input shipped = [] {
        Input s;
        LoadNames(s.names);
        LoadEnterprises(s.lists);
        return s;
    }();
    return CheckOn(shipped.names, shipped.lists, in.query, "compiled-in tables");
}

} // namespace okonh::fuzz
