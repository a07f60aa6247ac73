// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// The window's import of a file of megabytes, as its button runs it (read, merge, check, store,
// the report made for the box): its peak resident memory above the process's own against the
// file's size.
#include "../ChildPeak.h"
#include "../LargeRecords.h"
#include "Fixtures.h"
#include "app/UserData.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <malloc.h>

namespace {

namespace fx = okonh::readers::fixtures;
using okonh::bench::Large;

void ImportOf(benchmark::State& state, const char* name, const std::string& bytes) {
    QTemporaryDir home;
    const QString path = home.filePath(QString::fromUtf8(name));
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
    int run = 0;
    // Into a data folder of its own each time: every import stores the same tables.
    const auto once = [&] {
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data-%1").arg(run++)).toUtf8());
        return okonh::ui::ImportInWindow({path}).applied;
    };
    if (!once()) { // warms the converters and the compiled-in tables
        state.SkipWithError("the file was not imported");
        return;
    }
    const long peak = okonh::bench::PeakAboveKib(once);
    if (peak < 0) {
        state.SkipWithError("the peak cannot be reset");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(once());
    state.counters["file_kib"] = static_cast<double>(bytes.size()) / 1024;
    state.counters["peak_kib"] = static_cast<double>(peak);
    state.counters["peak_per_file"] =
        static_cast<double>(peak) * 1024 / static_cast<double>(bytes.size());
}

void window_import_large_csv_windows1251(benchmark::State& state) {
    ImportOf(state, "large-1251.csv",
             fx::MakeDelimited(Large(), okonh::readers::TextEncoding::Windows1251));
}
BENCHMARK(window_import_large_csv_windows1251)->Unit(benchmark::kMillisecond)->Iterations(2);

void window_import_large_html_windows1251(benchmark::State& state) {
    ImportOf(state, "large-1251.html",
             fx::MakeHtml(Large(), okonh::readers::TextEncoding::Windows1251, true));
}
BENCHMARK(window_import_large_html_windows1251)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
