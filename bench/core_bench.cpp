// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/BranchTree.h"
#include "okonh/Classifier.h"
#include "okonh/Messages.h"
#include "okonh/utils.h"

#include <benchmark/benchmark.h>

namespace {

const okonh::ClassifierTable& Names() {
    static const okonh::ClassifierTable table = [] {
        okonh::ClassifierTable t;
        okonh::LoadNames(t);
        return t;
    }();
    return table;
}

const okonh::ClassifierTable& Enterprises() {
    static const okonh::ClassifierTable table = [] {
        okonh::ClassifierTable t;
        okonh::LoadEnterprises(t);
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

// 84 distinct two-digit keys: the most full scans a 255-character query can cause, since a
// repeated key is scanned for once and most two-digit keys match nothing.
void worst_case_query_distinct(benchmark::State& state) {
    std::string query;
    for (int d = 10; query.size() + 3 <= okonh::kMaxQueryLength; ++d)
        query += std::to_string(d) + " ";
    const auto& table = state.range(0) ? Enterprises() : Names();
    for (auto _ : state)
        benchmark::DoNotOptimize(okonh::FindByCodes(query, table));
}
BENCHMARK(worst_case_query_distinct)->ArgName("enterprises")->Arg(0)->Arg(1);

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

// One message with two arguments, as a reader writes it for a line left out: English (the id
// itself) against Russian (looked up in the catalogue built in).
void message(benchmark::State& state) {
    const auto language = state.range(0) ? okonh::Language::Russian : okonh::Language::English;
    for (auto _ : state)
        benchmark::DoNotOptimize(okonh::MsgIn(
            language, "check digit %1$s does not match the code (expected %2$s)", "7", "3"));
}
BENCHMARK(message)->ArgName("russian")->Arg(0)->Arg(1);

} // namespace
