#include <benchmark/benchmark.h>

#include "okonh/BranchTree.h"
#include "okonh/Classifier.h"
#include "okonh/utils.h"

namespace {

const okonh::ClassifierTable& Names() {
    static const okonh::ClassifierTable table = [] {
        okonh::ClassifierTable t;
        okonh::LoadNames(t);
        return t;
    }();
    return table;
}

void one_code_query(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(okonh::FindByCodes("21241", Names()));
}
BENCHMARK(one_code_query);

// 128 one-digit tokens and blanks: the most scans a 255-character query can cause.
void worst_case_query(benchmark::State& state) {
    std::string query;
    while (query.size() < okonh::kMaxQueryLength)
        query += "9 ";
    query.resize(okonh::kMaxQueryLength);
    for (auto _ : state)
        benchmark::DoNotOptimize(okonh::FindByCodes(query, Names()));
}
BENCHMARK(worst_case_query);

// Blanks only between digits that match nothing: every token scans the whole table.
void worst_case_query_no_match(benchmark::State& state) {
    std::string query;
    while (query.size() < okonh::kMaxQueryLength)
        query += "4 ";
    query.resize(okonh::kMaxQueryLength);
    for (auto _ : state)
        benchmark::DoNotOptimize(okonh::FindByCodes(query, Names()));
}
BENCHMARK(worst_case_query_no_match);

void load_tables(benchmark::State& state) {
    for (auto _ : state) {
        okonh::ClassifierTable names, enterprises;
        okonh::LoadNames(names);
        okonh::LoadEnterprises(enterprises);
        benchmark::DoNotOptimize(names.Count() + enterprises.Count());
    }
}
BENCHMARK(load_tables);

void tree_build(benchmark::State& state) {
    const auto view = state.range(0) ? okonh::TreeView::ByNames : okonh::TreeView::ByCodes;
    for (auto _ : state)
        benchmark::DoNotOptimize(okonh::BranchTree::Build(Names(), view).NodeCount());
}
BENCHMARK(tree_build)->ArgName("by_names")->Arg(0)->Arg(1);

} // namespace
