// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Search by words over full-size synthetic tables.
#include "SyntheticTables.h"
#include "okonh/WordIndex.h"

#include <benchmark/benchmark.h>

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

// Everything a first search pays before it can look: word breaks, folding, stemming, sorting.
void word_index_build(benchmark::State& state) {
    const Tables& t = Synthetic();
    for (auto _ : state) {
        const okonh::WordIndex index(t.names, t.lists);
        benchmark::DoNotOptimize(index.WordCount());
    }
    state.counters["words"] = static_cast<double>(Index().WordCount());
}
BENCHMARK(word_index_build)->Unit(benchmark::kMillisecond);

// Args: which query. Three words as a user types them, one frequent word, one letter being typed
// (the widest prefix), and a query of 10 000 characters.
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
    const std::string& query = queries[state.range(0)];
    const auto end = state.range(0) == 2 ? okonh::QueryEnd::Typing : okonh::QueryEnd::Whole;
    std::size_t found = 0;
    for (auto _ : state) {
        const auto results = Index().Find(query, end);
        found = results.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(word_search)->ArgName("query")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
