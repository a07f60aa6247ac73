// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Making the search window and showing it the first time, which restores the search history
// from the settings file: with no file and with a history of 10 000 entries. The difference is
// what a long history adds to the start.
#include "main/TfrmMain.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

void show_search_window(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    QTemporaryDir config;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QByteArray text;
    if (entries > 0) {
        text = "[frmMain]\r\nFormVersion=0\r\n[frmMain.txtKod_Items]\r\nCount=" +
               QByteArray::number(entries) + "\r\n";
        for (int i = 0; i < entries; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "Item%d=%05d, %d\r\n", i, (i * 7919) % 100000, i % 97);
            text += line;
        }
    }
    const QString path = config.filePath(QStringLiteral("zvOKONH"));
    for (auto _ : state) {
        state.PauseTiming();
        // Closing saves the history; each round starts from the same file.
        QFile::remove(path);
        if (entries > 0) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
                state.SkipWithError("cannot write the settings file");
                break;
            }
        }
        state.ResumeTiming();
        auto window = std::make_unique<TfrmMain>(QStringList{QStringLiteral("ZELVORA")});
        window->show();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    qputenv("XDG_CONFIG_HOME", saved);
}
BENCHMARK(show_search_window)
    ->ArgName("history")
    ->Arg(0)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

} // namespace
