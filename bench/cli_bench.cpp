// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// The command line inside the process, on made-up tables at the published size and multiples of
// it (ScaledTables.h): decoding a column of codes in the per-code form, tables ready; loading
// an imported store against the compiled-in tables; --find as the table grows; and what one run
// of the default form costs. Process start-up and the peers are measured by cli_peers.sh.
#include "CommandParts.h"
#include "PerCodeCommand.h"
#include "PerCodeFormat.h"
#include "ScaledTables.h"
#include "okonh/ClassifierData.h"
#include "okonh/ClassifierTable.h"
#include "okonh/CodeAnswer.h"
#include "okonh/CodeIndex.h"
#include "okonh/Encoding.h"
#include "okonh/WordIndex.h"
#include "okonh/utils.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The output a terminal or a pipe would take, counted and dropped.
class CountingBuffer : public std::streambuf {
public:
    std::size_t bytes = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override {
        bytes += static_cast<std::size_t>(n);
        return n;
    }
    int_type overflow(int_type c) override {
        ++bytes;
        return traits_type::not_eof(c);
    }
};

// Tables as a run holds them once loaded: Windows-1251 records, kinds of source, indexes.
struct Tables {
    okonh::ClassifierTable names;
    okonh::ClassifierTable enterprises;
    okonh::RecordKinds nameKinds;
    okonh::RecordKinds enterpriseKinds;
    std::unique_ptr<okonh::CodeIndex> nameIndex, enterpriseIndex;
    std::vector<std::string> codes;

    Tables(std::size_t scale, std::size_t listItems) {
        const okonh::UserTables user = okonh::bench::ScaledTables(scale, listItems);
        for (const auto& r : user.names) {
            names.Add(r.code + "\t" + okonh::Utf8ToCp1251(r.text) + "\t");
            nameKinds.Set(r.code, okonh::SourceKind::Imported);
            codes.push_back(r.code);
        }
        for (const auto& r : user.enterprises) {
            enterprises.Add(r.code + "\t" + okonh::Utf8ToCp1251(r.text) + "\t");
            enterpriseKinds.Set(r.code, okonh::SourceKind::Imported);
        }
        nameIndex = std::make_unique<okonh::CodeIndex>(names);
        enterpriseIndex = std::make_unique<okonh::CodeIndex>(enterprises);
    }
    okonh::CodeTables View() const {
        return {names,           enterprises,     nameKinds,
                enterpriseKinds, nameIndex.get(), enterpriseIndex.get()};
    }
};

const Tables& TablesAt(std::size_t scale) {
    static const Tables one(1, 24), ten(10, 24);
    return scale == 1 ? one : ten;
}

// `okonh --per-code -` (or --format=json) over a column of codes, the tables already loaded.
void per_code_column(benchmark::State& state) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    const Tables& t = TablesAt(static_cast<std::size_t>(state.range(1)));
    const auto format =
        state.range(2) ? okonh::cli::PerCodeFormat::Json : okonh::cli::PerCodeFormat::Tsv;
    const std::string column = okonh::bench::CodeColumn(t.codes, lines);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::istringstream in(column);
        CountingBuffer sink;
        std::ostream out(&sink);
        okonh::cli::PerCodeWriter writer(out, format, {t.names.Count(), t.enterprises.Count()});
        writer.Begin();
        const auto answered = okonh::cli::AnswerPerCodeLines(in, out, t.View(), writer);
        writer.End();
        benchmark::DoNotOptimize(answered.allFound);
        bytes = sink.bytes;
    }
    state.counters["output_bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines));
}
BENCHMARK(per_code_column)
    ->ArgNames({"lines", "scale", "json"})
    ->ArgsProduct({{10000, 100000, 1000000}, {1, 10}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// What start-up spends on the tables: the compiled-in ones (scale 0), or an imported store of
// the published size or ten times it laid over them, sealed as an import seals it after its
// check (and so taken unchecked), or without the seal and so checked again.
void load_tables(benchmark::State& state) {
    const auto scale = static_cast<std::size_t>(state.range(0));
    const bool sealed = state.range(1) != 0;
    const std::string folder = std::filesystem::temp_directory_path() /
                               ("okonh-cli-bench-" + std::to_string(::getpid()) + "-" +
                                std::to_string(scale) + (sealed ? "-sealed" : ""));
    if (scale > 0) {
        okonh::StoreFileSystem fs;
        const std::string error =
            okonh::WriteUserTables(folder, okonh::bench::ScaledTables(scale, 24), fs,
                                   sealed ? okonh::CheckedBy() : std::string());
        if (!error.empty())
            state.SkipWithError(error.c_str());
    }
    for (auto _ : state) {
        const okonh::ClassifierData data = okonh::LoadClassifierData(scale > 0 ? folder : "");
        benchmark::DoNotOptimize(data.names.Count());
        if (scale > 0 && data.status.state != okonh::UserDataState::InUse)
            state.SkipWithError("the store was not taken");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(load_tables)
    ->ArgNames({"scale", "sealed"})
    ->Args({0, 0})
    ->ArgsProduct({{1, 10}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// What `okonh 21241` spends on the tables: with a sealed store only the records that answer the
// code are read from it (the seal still verified over the whole file).
void lookup_tables(benchmark::State& state) {
    const auto scale = static_cast<std::size_t>(state.range(0));
    const std::string folder =
        std::filesystem::temp_directory_path() /
        ("okonh-cli-bench-" + std::to_string(::getpid()) + "-lookup-" + std::to_string(scale));
    if (scale > 0) {
        okonh::StoreFileSystem fs;
        const std::string error = okonh::WriteUserTables(
            folder, okonh::bench::ScaledTables(scale, 24), fs, okonh::CheckedBy());
        if (!error.empty())
            state.SkipWithError(error.c_str());
    }
    const std::vector<std::string> keys = okonh::SearchKeys("21241");
    for (auto _ : state) {
        const okonh::LookupTables tables = okonh::LoadLookupTables(scale > 0 ? folder : "", keys);
        benchmark::DoNotOptimize(tables.names.Count());
        if (scale > 0 && tables.status.state != okonh::UserDataState::InUse)
            state.SkipWithError("the store was not taken");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(lookup_tables)->ArgName("scale")->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// `okonh --find производство` after the tables are loaded: the word index built, the search, and
// every branch found written in the per-code form. Lists of 1 to 4 items, so that a hundred
// times the published size fits a store.
void find_one_word(benchmark::State& state) {
    const auto scale = static_cast<std::size_t>(state.range(0));
    const Tables t(scale, 4);
    const std::string query = okonh::Utf8ToCp1251("производство");
    std::size_t found = 0;
    for (auto _ : state) {
        const okonh::WordIndex index(t.names, t.enterprises);
        const auto branches = index.Find(query);
        CountingBuffer sink;
        std::ostream out(&sink);
        okonh::cli::PerCodeWriter writer(out, okonh::cli::PerCodeFormat::Tsv,
                                         {t.names.Count(), t.enterprises.Count()});
        writer.Begin();
        for (std::size_t i = 0; i < branches.size(); ++i)
            writer.Write(i + 1, okonh::AnswerCode(branches[i].code, t.View()));
        writer.End();
        found = branches.size();
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(find_one_word)->ArgName("scale")->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// One run of `okonh CODE` inside the process on the published size: both answers by the scan
// the window uses, two lines written.
void default_form_one_run(benchmark::State& state) {
    const Tables& t = TablesAt(1);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string query(okonh::CutQuery(t.codes[i++ % t.codes.size()]));
        std::ostringstream out;
        out << okonh::Cp1251ToUtf8(okonh::FindByCodes(query, t.names)) << "\n"
            << okonh::Cp1251ToUtf8(okonh::FindByCodes(query, t.enterprises)) << "\n";
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(default_form_one_run)->Unit(benchmark::kMicrosecond);

} // namespace
