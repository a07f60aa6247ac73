// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// The five windows made as at start-up, on the compiled-in tables and with a full-size imported
// classifier (756 names, 582 lists, 139 introduction lines) in the data folder, in one run.
#include "app/Program.h"
#include "main/TfrmMain.h"
#include "okonh/UserTables.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

// Synthetic records made for the measurement, under the compiled-in branch 10000.
okonh::UserTables FullSize() {
    okonh::UserTables tables;
    tables.citations = {{"bench.csv", "2026-12-22"}};
    for (int i = 1; i <= 756; ++i) {
        const std::string code = std::to_string(10000 + i * 7);
        tables.names.push_back({code, "пробная отрасль номер " + std::to_string(i), 0});
        if (i <= 582)
            tables.enterprises.push_back(
                {code, "предприятия и организации пробной отрасли номер " + std::to_string(i), 0});
    }
    for (int i = 0; i < 139; ++i)
        tables.introduction.push_back("пробная строка введения номер " + std::to_string(i));
    return tables;
}

void startup_windows(benchmark::State& state) {
    const bool imported = state.range(0) != 0;
    QTemporaryDir home;
    const std::string folder = home.path().toStdString() + "/okonh";
    if (imported && !okonh::WriteUserTables(folder, FullSize()).empty()) {
        state.SkipWithError("the store could not be written");
        return;
    }
    // The settings and the data folder of this run alone.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    for (auto _ : state) {
        const okonh::ui::Program program(QStringList{QStringLiteral("ZELVORA")});
        benchmark::DoNotOptimize(program.Main().Names().Count());
        if (imported && program.Main().Names().Count() < 756) {
            state.SkipWithError("the imported tables were not taken");
            break;
        }
    }
}
BENCHMARK(startup_windows)->ArgName("imported")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
