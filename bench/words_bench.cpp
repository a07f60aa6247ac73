// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Search by words over full-size synthetic tables.
#include "SyntheticTables.h"
#include "okonh/RussianDictionary.h"
#include "okonh/WordIndex.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

struct Tables {
    okonh::ClassifierTable names = okonh::bench::SyntheticNames();
    okonh::ClassifierTable lists = okonh::bench::SyntheticLists();
};

const Tables& Synthetic() {
    static const Tables tables;
    return tables;
}

const okonh::WordIndex& Index() {
    static const okonh::WordIndex index(Synthetic().names, Synthetic().lists);
    return index;
}

// The Russian dictionary, read once a run at the first search by words. A run reads it once, so
// the first repetition is what a run pays; later ones read it over the heap a freed copy left.
void word_dictionary_load(benchmark::State& state) {
    for (auto _ : state) {
        const okonh::RussianDictionary dictionary("/usr/share/hunspell");
        benchmark::DoNotOptimize(&dictionary);
    }
}
BENCHMARK(word_dictionary_load)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// Everything a first search pays after the dictionary before it can look: word breaks,
// folding, stemming, each distinct word's lemmas, sorting. Args: 1 with the dictionary, 0 with
// stems alone (as without hunspell-ru).
void word_index_build(benchmark::State& state) {
    const Tables& t = Synthetic();
    okonh::RussianDictionary* dictionary =
        state.range(0) != 0 ? okonh::RussianDictionary::OfThisRun() : nullptr;
    for (auto _ : state) {
        const okonh::WordIndex index(t.names, t.lists, dictionary);
        benchmark::DoNotOptimize(index.WordCount());
    }
    state.counters["words"] = static_cast<double>(Index().WordCount());
}
BENCHMARK(word_index_build)->ArgName("dictionary")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Args: which query. Three words as a user types them, one frequent word, one letter being typed
// (the widest prefix), a query of 10 000 characters, and three words never asked before: the
// index keeps what it worked out for the words a user typed, so the first three are found again
// at once at every key; the last pays the dictionary for each word.
void word_search(benchmark::State& state) {
    static const std::string queries[] = {
        okonh::Utf8ToCp1251("ремонт оборудования предприятий"),
        okonh::Utf8ToCp1251("производство"),
        okonh::Utf8ToCp1251("п"),
        [] {
            std::string q;
            while (q.size() < 10000)
                q += okonh::Utf8ToCp1251("заводы станции склады ");
            return q;
        }(),
    };
    const auto end = state.range(0) == 2 ? okonh::QueryEnd::Typing : okonh::QueryEnd::Whole;
    // Three words of the lists in turn, 2 000 of them: more than the index keeps.
    static const std::vector<std::string> words = [] {
        okonh::WordForms forms;
        std::vector<std::string> out;
        for (std::size_t i = 0; i < Synthetic().lists.Count() && out.size() < 2000; ++i)
            for (const okonh::TextWord& w : forms.Split(Synthetic().lists.At(i)))
                if (!w.number && std::find(out.begin(), out.end(), w.folded) == out.end())
                    out.push_back(w.folded);
        return out;
    }();
    std::size_t found = 0, round = 0;
    std::string fresh;
    for (auto _ : state) {
        std::string_view query;
        if (state.range(0) == 4) {
            fresh = words[round % words.size()] + ' ' + words[(round + 1) % words.size()] + ' ' +
                    words[(round + 2) % words.size()];
            round += 3;
            query = fresh;
        } else {
            query = queries[state.range(0)];
        }
        const auto results = Index().Find(query, end);
        found = results.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(word_search)->ArgName("query")->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

} // namespace
