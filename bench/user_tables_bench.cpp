// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Start-up with a full-size imported classifier (756 names, 582 lists, 139 introduction lines)
// against start-up on the compiled-in tables, in the same run; a full-size import in each
// format, from the file to the checked tables ready to store; and the import's time and peak
// memory, full-size and for files of megabytes, against the file's size.
#include "ChildPeak.h"
#include "DocumentFixtures.h"
#include "Fixtures.h"
#include "LargeRecords.h"
#include "TempFolder.h"
#include "okonh/Classifier.h"
#include "okonh/ClassifierData.h"
#include "okonh/UserImport.h"
#include "okonh/UserTables.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>

namespace {

using namespace okonh;
namespace fx = okonh::readers::fixtures;
using bench::ChildPeak;
using bench::Large;
using bench::PeakAboveKib;

// Synthetic records made for the measurement; every code lies under the compiled-in 10000.
const std::vector<fx::Record>& FullSize() {
    static const auto records = [] {
        auto r = fx::Synthetic(757, 583);
        r.erase(r.begin()); // 10000 itself: a top-level branch lists no enterprises
        return r;
    }();
    return records;
}

const std::string& Folder() {
    static const test::TempFolder folder;
    return folder.Path();
}

const std::string& StoreFolder() {
    static const std::string folder = [] {
        UserTables tables;
        tables.citations = {{"bench.csv", "2026-12-22"}};
        for (const auto& r : FullSize()) {
            tables.names.push_back({r.code, r.name, 0});
            if (!r.enterprises.empty())
                tables.enterprises.push_back({r.code, r.enterprises, 0});
        }
        for (int i = 0; i < 139; ++i)
            tables.introduction.push_back(std::string(i % 9 == 0 ? "\t" : "") +
                                          "пробная строка введения номер " + std::to_string(i) +
                                          " для замера загрузки таблиц при запуске");
        const std::string folder = Folder() + "/store";
        if (!WriteUserTables(folder, tables).empty() ||
            LoadClassifierData(folder).status.state != UserDataState::InUse)
            std::abort();
        return folder;
    }();
    return folder;
}

// What the windows load with no import: the two tables and the introduction.
void startup_compiled_in(benchmark::State& state) {
    for (auto _ : state) {
        const ClassifierData data = CompiledClassifierData();
        benchmark::DoNotOptimize(data.names.Count() + data.enterprises.Count());
    }
}
BENCHMARK(startup_compiled_in)->Unit(benchmark::kMicrosecond);

// With an import: the same, then the stored tables read, checked and laid over them.
void startup_with_full_size_import(benchmark::State& state) {
    const std::string& folder = StoreFolder();
    for (auto _ : state) {
        const ClassifierData compiled = CompiledClassifierData();
        const ClassifierData data = LoadClassifierData(folder);
        if (data.names.Count() < 756 || data.enterprises.Count() < 582) {
            state.SkipWithError("the store was not loaded whole");
            break;
        }
        benchmark::DoNotOptimize(compiled.names.Count() + data.names.Count());
    }
}
BENCHMARK(startup_with_full_size_import)->Unit(benchmark::kMicrosecond);

// The import as the command line runs it (a dry run: lock and store aside), timed, with its
// peak memory above the process's own and that peak against the file's size; and the peak of
// the same import storing its tables, into a store of its own each time.
void RunImportOf(benchmark::State& state, const std::string& name, const std::string& bytes,
                 const std::string& memo = {}, const std::string& memoName = {}) {
    const std::string path = Folder() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    if (!memo.empty())
        std::ofstream(Folder() + "/" + memoName, std::ios::binary) << memo;
    ImportRequest request;
    request.folder = Folder() + "/no-store";
    request.files = {path};
    request.options.endsWhole = true;
    request.date = "2026-12-22";
    request.dryRun = true;
    const auto once = [&] { return RunImport(request); };
    const ImportResult first = once(); // warms the converters and the compiled-in tables
    if (first.status != ImportStatus::Stored && first.status != ImportStatus::Partial) {
        state.SkipWithError(("not imported: " + first.error +
                             (first.run.files.empty() ? "" : first.run.files[0].error))
                                .c_str());
        return;
    }
    const long peak = PeakAboveKib(once);
    ImportRequest storing = request;
    storing.dryRun = false;
    storing.folder = Folder() + "/store-" + name;
    const long stored = PeakAboveKib([&] { return RunImport(storing); });
    std::filesystem::remove_all(storing.folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(once().counts.taken);
    const double size = static_cast<double>(bytes.size() + memo.size());
    state.counters["file_kib"] = size / 1024;
    state.counters["peak_kib"] = static_cast<double>(peak);
    state.counters["peak_per_file"] = static_cast<double>(peak) * 1024 / size;
    state.counters["stored_peak_per_file"] = static_cast<double>(stored) * 1024 / size;
    state.counters["taken"] = static_cast<double>(first.counts.taken);
}

void import_full_size_published_text(benchmark::State& state) {
    RunImportOf(state, "full.txt",
                fx::MakePublished(FullSize(), readers::TextEncoding::Windows1251));
}
BENCHMARK(import_full_size_published_text)->Unit(benchmark::kMillisecond);

void import_full_size_names_list(benchmark::State& state) {
    std::string list;
    for (const auto& r : FullSize())
        list += r.code + " " + r.name + "\n";
    RunImportOf(state, "names.txt", fx::Encode(list, readers::TextEncoding::Cp866));
}
BENCHMARK(import_full_size_names_list)->Unit(benchmark::kMillisecond);

void import_full_size_csv(benchmark::State& state) {
    RunImportOf(state, "full.csv", fx::MakeDelimited(FullSize(), readers::TextEncoding::Koi8r));
}
BENCHMARK(import_full_size_csv)->Unit(benchmark::kMillisecond);

void import_full_size_dbf_with_memo(benchmark::State& state) {
    const auto made =
        fx::MakeDbfWithMemo(FullSize(), readers::TextEncoding::Cp866, 0x26, fx::MemoKind::FoxPro);
    RunImportOf(state, "memo.dbf", made.dbf, made.memo, "memo.fpt");
}
BENCHMARK(import_full_size_dbf_with_memo)->Unit(benchmark::kMillisecond);

void import_full_size_html(benchmark::State& state) {
    RunImportOf(state, "full.html",
                fx::MakeHtml(FullSize(), readers::TextEncoding::Windows1251, true));
}
BENCHMARK(import_full_size_html)->Unit(benchmark::kMillisecond);

// The reader alone, for where the import's memory goes.
void read_large_csv(benchmark::State& state) {
    const std::string path = Folder() + "/large-read.csv";
    std::ofstream(path, std::ios::binary)
        << fx::MakeDelimited(Large(), readers::TextEncoding::Utf8);
    readers::ReadClassifierFile(path, {});
    const long peak = PeakAboveKib([&] { return readers::ReadClassifierFile(path, {}); });
    for (auto _ : state)
        benchmark::DoNotOptimize(readers::ReadClassifierFile(path, {}).records.size());
    state.counters["peak_kib"] = static_cast<double>(peak);
}
BENCHMARK(read_large_csv)->Unit(benchmark::kMillisecond)->Iterations(3);

void import_large_published_text(benchmark::State& state) {
    // Its lists wrapped at 40 characters: half the records keep it under 100 000 lines.
    const std::vector<fx::Record> half(Large().begin(), Large().begin() + 6000);
    RunImportOf(state, "large.txt", fx::MakePublished(half, readers::TextEncoding::Windows1251));
}
BENCHMARK(import_large_published_text)->Unit(benchmark::kMillisecond)->Iterations(3);

void import_large_csv(benchmark::State& state) {
    RunImportOf(state, "large.csv", fx::MakeDelimited(Large(), readers::TextEncoding::Utf8));
}
BENCHMARK(import_large_csv)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same records in a single-byte encoding: the smallest file for them, the largest ratio.
void import_large_csv_windows1251(benchmark::State& state) {
    RunImportOf(state, "large-1251.csv",
                fx::MakeDelimited(Large(), readers::TextEncoding::Windows1251));
}
BENCHMARK(import_large_csv_windows1251)->Unit(benchmark::kMillisecond)->Iterations(3);

void import_large_dbf(benchmark::State& state) {
    const auto made = fx::MakeDbfWithMemo(Large(), readers::TextEncoding::Windows1251, 0xC9,
                                          fx::MemoKind::DBase3);
    RunImportOf(state, "large.dbf", made.dbf, made.memo, "large.dbt");
}
BENCHMARK(import_large_dbf)->Unit(benchmark::kMillisecond)->Iterations(3);

void import_large_html(benchmark::State& state) {
    RunImportOf(state, "large.html", fx::MakeHtml(Large(), readers::TextEncoding::Utf8, true));
}
BENCHMARK(import_large_html)->Unit(benchmark::kMillisecond)->Iterations(3);

void import_large_html_windows1251(benchmark::State& state) {
    RunImportOf(state, "large-1251.html",
                fx::MakeHtml(Large(), readers::TextEncoding::Windows1251, true));
}
BENCHMARK(import_large_html_windows1251)->Unit(benchmark::kMillisecond)->Iterations(3);

// A file whose records pass the 16 MiB a store may hold: refused as soon as they do, timed, with
// its peak memory above the process's own.
void RefusedImportOf(benchmark::State& state, const std::string& name, const std::string& bytes) {
    const std::string path = Folder() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    ImportRequest request;
    request.folder = Folder() + "/no-store";
    request.files = {path};
    request.date = "2026-12-22";
    request.dryRun = true;
    const auto once = [&] { return RunImport(request); };
    if (once().status != ImportStatus::Unreadable) {
        state.SkipWithError("a file too large for the store was not refused");
        return;
    }
    const long peak = PeakAboveKib(once);
    for (auto _ : state)
        benchmark::DoNotOptimize(once().status);
    state.counters["file_kib"] = static_cast<double>(bytes.size()) / 1024;
    state.counters["peak_kib"] = static_cast<double>(peak);
    state.counters["peak_per_file"] =
        static_cast<double>(peak) * 1024 / static_cast<double>(bytes.size());
}

// Lists three times as long: 28 MiB as CSV.
std::vector<fx::Record> TooLarge() {
    auto records = Large();
    for (auto& r : records)
        r.enterprises += r.enterprises + r.enterprises;
    return records;
}

// Lists five times as long: 45 MiB as CSV, well inside the 64 MiB a file may have.
const std::vector<fx::Record>& FarTooLarge() {
    static const auto records = [] {
        auto r = Large();
        for (auto& record : r) {
            const std::string list = record.enterprises;
            for (int i = 0; i < 4; ++i)
                record.enterprises += ", " + list;
        }
        return r;
    }();
    return records;
}

void import_too_large_for_the_store_csv(benchmark::State& state) {
    RefusedImportOf(state, "too-large.csv",
                    fx::MakeDelimited(TooLarge(), readers::TextEncoding::Utf8));
}
BENCHMARK(import_too_large_for_the_store_csv)->Unit(benchmark::kMillisecond)->Iterations(3);

void import_far_too_large_for_the_store_csv(benchmark::State& state) {
    RefusedImportOf(state, "far-too-large.csv",
                    fx::MakeDelimited(FarTooLarge(), readers::TextEncoding::Utf8));
}
BENCHMARK(import_far_too_large_for_the_store_csv)->Unit(benchmark::kMillisecond)->Iterations(3);

// Packed, the same records take under a megabyte: the unpacked sheet is what costs.
void import_far_too_large_for_the_store_xlsx(benchmark::State& state) {
    RefusedImportOf(state, "far-too-large.xlsx", fx::MakeXlsx(FarTooLarge()));
}
BENCHMARK(import_far_too_large_for_the_store_xlsx)->Unit(benchmark::kMillisecond)->Iterations(3);

void import_far_too_large_for_the_store_ods(benchmark::State& state) {
    RefusedImportOf(state, "far-too-large.ods", fx::MakeOds(FarTooLarge()));
}
BENCHMARK(import_far_too_large_for_the_store_ods)->Unit(benchmark::kMillisecond)->Iterations(3);

void import_far_too_large_for_the_store_docx(benchmark::State& state) {
    RefusedImportOf(state, "far-too-large.docx", fx::MakeDocx(FarTooLarge()));
}
BENCHMARK(import_far_too_large_for_the_store_docx)->Unit(benchmark::kMillisecond)->Iterations(3);

void Import(benchmark::State& state, const std::string& name, const std::string& bytes) {
    const std::string path = Folder() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    const ClassifierData current = CompiledClassifierData();
    readers::ReadOptions options;
    options.endsWhole = true;
    for (auto _ : state) {
        const ImportRun run = ImportFiles(current, {path}, std::nullopt, options, "2026-12-22");
        ClassifierData after;
        std::string error;
        // The published text's reader holds a name against the compiled-in one of its code:
        // one synthetic code meets a real one there and is left out.
        if (run.refused || run.outcome.taken + 1 < FullSize().size() ||
            !BuildClassifierData(run.outcome.tables, after, error)) {
            state.SkipWithError(
                ("the table was not imported whole: " + std::to_string(run.outcome.taken) +
                 " taken, " +
                 (run.outcome.leftOut.empty() ? std::string() : run.outcome.leftOut[0].message))
                    .c_str());
            break;
        }
        benchmark::DoNotOptimize(after.names.Count());
    }
    // What one import adds to the process's peak memory, beside the file's own size.
    const long base = ChildPeak([] {});
    const long peak = ChildPeak([&] {
        const ImportRun run = ImportFiles(current, {path}, std::nullopt, options, "2026-12-22");
        benchmark::DoNotOptimize(run.outcome.taken);
    });
    state.counters["peak_added_MiB"] = static_cast<double>(peak - base) / 1024;
    state.counters["file_KiB"] = static_cast<double>(bytes.size()) / 1024;
}

void import_published_text(benchmark::State& state) {
    Import(state, "table.txt", fx::MakePublished(FullSize(), readers::TextEncoding::Windows1251));
}
BENCHMARK(import_published_text)->Unit(benchmark::kMillisecond);

void import_csv(benchmark::State& state) {
    Import(state, "table.csv", fx::MakeDelimited(FullSize(), readers::TextEncoding::Koi8r));
}
BENCHMARK(import_csv)->Unit(benchmark::kMillisecond);

void import_tsv(benchmark::State& state) {
    Import(state, "table.tsv",
           fx::MakeDelimited(FullSize(), readers::TextEncoding::Utf8, {'\t', true, true, true}));
}
BENCHMARK(import_tsv)->Unit(benchmark::kMillisecond);

void import_dbf(benchmark::State& state) {
    Import(state, "table.dbf", fx::MakeDbf(FullSize(), readers::TextEncoding::Cp866, 0x26));
}
BENCHMARK(import_dbf)->Unit(benchmark::kMillisecond);

void import_html(benchmark::State& state) {
    Import(state, "table.html", fx::MakeHtml(FullSize(), readers::TextEncoding::Windows1251, true));
}
BENCHMARK(import_html)->Unit(benchmark::kMillisecond);

void import_xlsx(benchmark::State& state) {
    Import(state, "table.xlsx", fx::MakeXlsx(FullSize()));
}
BENCHMARK(import_xlsx)->Unit(benchmark::kMillisecond);

void import_ods(benchmark::State& state) {
    Import(state, "table.ods", fx::MakeOds(FullSize()));
}
BENCHMARK(import_ods)->Unit(benchmark::kMillisecond);

void import_xls(benchmark::State& state) {
    Import(state, "table.xls", fx::MakeXls(FullSize()));
}
BENCHMARK(import_xls)->Unit(benchmark::kMillisecond);

void import_docx(benchmark::State& state) {
    Import(state, "table.docx", fx::MakeDocx(FullSize()));
}
BENCHMARK(import_docx)->Unit(benchmark::kMillisecond);

void import_doc(benchmark::State& state) {
    Import(state, "table.doc", fx::MakeDoc(FullSize()));
}
BENCHMARK(import_doc)->Unit(benchmark::kMillisecond);

void import_rtf(benchmark::State& state) {
    Import(state, "table.rtf", fx::MakeRtf(FullSize()));
}
BENCHMARK(import_rtf)->Unit(benchmark::kMillisecond);

void import_pdf(benchmark::State& state) {
    Import(state, "table.pdf", fx::MakePdf(FullSize()));
}
BENCHMARK(import_pdf)->Unit(benchmark::kMillisecond);

// Writing the store: a synced temporary file renamed over the old one; the disk decides most.
void store_full_size(benchmark::State& state) {
    const ClassifierData data = LoadClassifierData(StoreFolder());
    for (auto _ : state)
        if (!WriteUserTables(StoreFolder(), data.User()).empty()) {
            state.SkipWithError("the store could not be written");
            break;
        }
}
BENCHMARK(store_full_size)->Unit(benchmark::kMillisecond);

} // namespace
