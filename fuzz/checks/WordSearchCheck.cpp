// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Checks.h"
#include "okonh/Classifier.h"
#include "okonh/ClassifierTable.h"
#include "okonh/WordIndex.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace okonh::fuzz {
namespace {

// The input's first line is the query; every later line is the name of a branch of its own code,
// and a line that begins with a TAB is the list of the branch named before it.
struct Input {
    std::string query;
    ClassifierTable names, lists;
};

Input Read(std::string_view input) {
    Input in;
    const std::size_t eol = input.find('\n');
    in.query = input.substr(0, eol);
    int code = 10000;
    for (std::size_t at = eol; at != std::string_view::npos && at < input.size();) {
        const std::size_t next = input.find('\n', at + 1);
        std::string_view line = input.substr(
            at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
        at = next;
        if (line.find('\t', 1) != std::string_view::npos || code > 99999)
            continue; // a TAB inside would end the record's text early
        if (!line.empty() && line.front() == '\t') {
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

struct Wanted {
    std::string stem;
    bool byPrefix;
};

// The search done the slow way: every text split and every word stemmed at every call.
std::vector<FoundBranch> Reference(WordForms& forms, const std::vector<Branch>& branches,
                                   std::string_view query, QueryEnd end) {
    const std::vector<TextWord> words = forms.Split(query);
    std::vector<std::string> prefixes;
    std::vector<Wanted> wanted;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const TextWord& w = words[i];
        if (w.number) {
            if (w.folded.empty() || w.folded.size() > 5 ||
                w.folded.find_first_not_of("0123456789") != std::string::npos)
                return {};
            prefixes.push_back(w.folded);
            continue;
        }
        const std::string stem = forms.Stem(w.folded);
        if (stem.empty())
            return {};
        const bool typing =
            end == QueryEnd::Typing && i + 1 == words.size() && w.offset + w.length == query.size();
        wanted.push_back({stem, typing || stem.size() >= 3});
    }
    if (wanted.empty())
        return {};
    auto matches = [&](const Wanted& q, const TextWord& w) {
        if (w.number)
            return false;
        return q.byPrefix ? w.folded.compare(0, q.stem.size(), q.stem) == 0
                          : forms.Stem(w.folded) == q.stem;
    };
    std::vector<FoundBranch> found;
    for (const Branch& b : branches) {
        if (!std::all_of(prefixes.begin(), prefixes.end(),
                         [&](const std::string& p) { return b.code.compare(0, p.size(), p) == 0; }))
            continue;
        FoundBranch f{b.code, b.name, b.list, std::vector<WordPlaces>(wanted.size()), false, 0};
        const std::vector<TextWord> inName = forms.Split(b.name);
        const std::vector<TextWord> inList = forms.Split(b.list);
        bool all = true;
        for (std::size_t k = 0; k < wanted.size(); ++k) {
            for (const TextWord& w : inName)
                if (matches(wanted[k], w))
                    f.words[k].inName.push_back({w.offset, w.length});
            for (const TextWord& w : inList)
                if (matches(wanted[k], w))
                    f.words[k].inList.push_back({w.offset, w.length});
            all = all && (!f.words[k].inName.empty() || !f.words[k].inList.empty());
        }
        if (!all)
            continue;
        for (const TextWord& w : inName) {
            if (w.number)
                continue;
            const bool hit = std::any_of(wanted.begin(), wanted.end(),
                                         [&](const Wanted& q) { return matches(q, w); });
            f.inName = f.inName || hit;
            f.unmatchedInName += hit ? 0 : 1;
        }
        found.push_back(std::move(f));
    }
    std::stable_sort(found.begin(), found.end(), [](const FoundBranch& a, const FoundBranch& b) {
        return std::make_tuple(!a.inName, a.unmatchedInName, a.code) <
               std::make_tuple(!b.inName, b.unmatchedInName, b.code);
    });
    return found;
}

std::string Compare(const std::vector<FoundBranch>& got, const std::vector<FoundBranch>& want,
                    const char* what) {
    if (got.size() != want.size())
        return std::string(what) + ": the index found " + std::to_string(got.size()) +
               " branches, a plain scan " + std::to_string(want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const FoundBranch& g = got[i];
        const FoundBranch& w = want[i];
        if (g.code != w.code || g.name != w.name || g.list != w.list)
            return std::string(what) + ": result " + std::to_string(i) + " is " + g.code +
                   ", a plain scan has " + w.code;
        if (g.inName != w.inName || g.unmatchedInName != w.unmatchedInName ||
            g.words.size() != w.words.size())
            return std::string(what) + ": ranking facts of " + g.code + " differ";
        for (std::size_t k = 0; k < g.words.size(); ++k)
            if (g.words[k].inName != w.words[k].inName || g.words[k].inList != w.words[k].inList)
                return std::string(what) + ": places of word " + std::to_string(k) + " in " +
                       g.code + " differ";
        for (const TextSpan& s : ListSpans(g))
            if (s.offset + s.length > g.list.size())
                return std::string(what) + ": a place lies outside the list of " + g.code;
        for (const TextSpan& s : NameSpans(g))
            if (s.offset + s.length > g.name.size())
                return std::string(what) + ": a place lies outside the name of " + g.code;
        const std::string items = MatchedListItems(g);
        if (items.size() > g.list.size() + 2 * ListSpans(g).size())
            return std::string(what) + ": the matched items of " + g.code + " outgrow the list";
    }
    return {};
}

std::vector<Branch> Branches(const ClassifierTable& names, const ClassifierTable& lists) {
    std::vector<Branch> branches;
    for (std::size_t i = 0; i < names.Count(); ++i) {
        const std::string& r = names.At(i);
        Branch b{r.substr(0, 5), r.substr(6, r.size() - 7), {}};
        for (std::size_t j = 0; j < lists.Count(); ++j)
            if (lists.At(j).compare(0, 5, b.code) == 0) {
                b.list = lists.At(j).substr(6, lists.At(j).size() - 7);
                break;
            }
        branches.push_back(std::move(b));
    }
    return branches;
}

std::string CheckOn(const ClassifierTable& names, const ClassifierTable& lists,
                    std::string_view query, const char* what) {
    static WordForms forms;
    const WordIndex index(names, lists);
    const std::vector<Branch> branches = Branches(names, lists);
    for (const QueryEnd end : {QueryEnd::Whole, QueryEnd::Typing}) {
        const auto got = index.Find(query, end);
        if (auto failed = Compare(got, Reference(forms, branches, query, end), what);
            !failed.empty())
            return failed;
    }
    return {};
}

} // namespace

std::string CheckWordSearch(std::string_view input) {
    const Input in = Read(input);
    if (auto failed = CheckOn(in.names, in.lists, in.query, "own tables"); !failed.empty())
        return failed;
    static const Input shipped = [] {
        Input s;
        LoadNames(s.names);
        LoadEnterprises(s.lists);
        return s;
    }();
    return CheckOn(shipped.names, shipped.lists, in.query, "compiled-in tables");
}

} // namespace okonh::fuzz
