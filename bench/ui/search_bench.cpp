// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// One search in the search window, from the Enter key in the query box to both answer fields
// filled, history insertion included.
#include "main/TfrmMain.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void search_from_enter(benchmark::State& state) {
    // No About window and no history file: only the search is measured.
    const auto window = std::make_unique<TfrmMain>(QStringList{QStringLiteral("ZELVORA")});
    auto* txtKod = window->findChild<QComboBox*>(QStringLiteral("txtKod"));
    const auto* mKod = window->findChild<QPlainTextEdit*>(QStringLiteral("mKod"));
    QString query;
    if (state.range(0) == 0) {
        query = QStringLiteral("21241, 1");
    } else {
        for (int d = 10; query.size() + 3 <= 255; ++d)
            query += QString::number(d) + QLatin1Char(' ');
    }
    txtKod->setEditText(query);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    int searches = 0;
    for (auto _ : state) {
        QCoreApplication::sendEvent(txtKod, &enter);
        if (++searches % 1000 == 0) {
            // The history grows by one a search; keep it at a realistic size.
            state.PauseTiming();
            txtKod->clear();
            txtKod->setEditText(query);
            state.ResumeTiming();
        }
    }
    if (mKod->toPlainText().isEmpty())
        state.SkipWithError("the search found nothing");
}
BENCHMARK(search_from_enter)->ArgName("worst_case")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
