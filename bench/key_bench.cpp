// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// A made-up full-size transition key (756 OKONH codes, 1 500 pairs, 1 800 OKVED names): start-up
// with it stored against start-up without it, in the same run; its first use; and its import.
#include "TempFolder.h"
#include "okonh/ClassifierData.h"
#include "okonh/KeyReader.h"
#include "okonh/KeyStore.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace okonh;

constexpr std::size_t kCodes = 756, kPairs = 1500, kNames = 1800;

std::string Okonh(std::size_t i) {
    return std::to_string(11000 + i); // made up: not the classifier's codes
}

std::string Okved(std::size_t i) {
    char text[8];
    std::snprintf(text, sizeof text, "%02zu.%02zu", 10 + i / 100, i % 100);
    return text;
}

// The key as a user's CSV would hold it: a heading, a header row, a pair a line with the
// OKVED name beside, and the names of the codes no pair reaches in rows of their own.
std::string KeyCsv() {
    std::string csv = "Переходной ключ (ОК 029-2001), составлен для замера\n"
                      "Код ОКОНХ;Код ОКВЭД;Наименование ОКВЭД\n";
    for (std::size_t p = 0; p < kPairs; ++p) {
        const std::size_t code = p < kCodes ? p : p - kCodes;
        csv += Okonh(code) + ";" + Okved(p) + ";пробное наименование вида деятельности номер " +
               std::to_string(p) + "\n";
    }
    return csv;
}

std::string NamesCsv() {
    std::string csv = "ОК 029-2001\nКод;Наименование\n";
    for (std::size_t n = kPairs; n < kNames; ++n)
        csv += Okved(n) + ";пробное наименование без пары номер " + std::to_string(n) + "\n";
    return csv;
}

const std::string& Folder() {
    static const test::TempFolder folder;
    static const bool written = [] {
        test::WriteText(folder / "key.csv", KeyCsv());
        test::WriteText(folder / "names.csv", NamesCsv());
        return true;
    }();
    (void)written;
    return folder.Path();
}

KeyImportRun ImportFullSize() {
    return ImportKeyFiles({Folder() + "/key.csv", Folder() + "/names.csv"}, std::nullopt, {},
                          "2026-12-26");
}

// Two data folders, the same but for the key stored in one.
const std::string& WithKey() {
    static const std::string folder = [] {
        const std::string f = Folder() + "/with";
        const KeyImportRun run = ImportFullSize();
        if (run.refused || run.key.Pairs().size() != kPairs ||
            run.key.OkonhCodesCovered() != kCodes || run.key.Names().size() != kNames ||
            !WriteKey(f, run.key).empty())
            std::abort();
        return f;
    }();
    return folder;
}

const std::string& WithoutKey() {
    static const std::string folder = Folder() + "/without";
    return folder;
}

// What both front ends do at start: the tables, and the key's holder, which reads nothing yet.
void Startup(benchmark::State& state, const std::string& folder) {
    for (auto _ : state) {
        const ClassifierData data = LoadClassifierData(folder);
        KeyStore key(folder);
        benchmark::DoNotOptimize(data.names.Count());
        benchmark::DoNotOptimize(&key);
    }
}

void startup_without_key(benchmark::State& state) {
    Startup(state, WithoutKey());
}
BENCHMARK(startup_without_key)->Unit(benchmark::kMicrosecond);

void startup_with_full_size_key(benchmark::State& state) {
    Startup(state, WithKey());
}
BENCHMARK(startup_with_full_size_key)->Unit(benchmark::kMicrosecond);

// The first answer that shows OKVED codes reads the store whole.
void key_first_answer(benchmark::State& state) {
    for (auto _ : state) {
        KeyStore key(WithKey());
        const auto targets = key.Get().key.TargetsOf(Okonh(7));
        if (targets.size() != 2) {
            state.SkipWithError("the stored key was not read whole");
            break;
        }
        benchmark::DoNotOptimize(targets.data());
    }
}
BENCHMARK(key_first_answer)->Unit(benchmark::kMicrosecond);

// Both files read, told apart, paired with their edition: the key ready to store.
void import_full_size_key(benchmark::State& state) {
    for (auto _ : state) {
        const KeyImportRun run = ImportFullSize();
        if (run.refused || run.key.Names().size() != kNames) {
            state.SkipWithError("the key was not imported whole");
            break;
        }
        benchmark::DoNotOptimize(run.key.Pairs().data());
    }
}
BENCHMARK(import_full_size_key)->Unit(benchmark::kMillisecond);

} // namespace
