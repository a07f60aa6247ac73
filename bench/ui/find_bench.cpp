// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Finding by words in the tree window on full-size synthetic tables: from a key typed in the
// find bar to the filtered tree painted.
#include "SyntheticTables.h"
#include "common/TreeByCodes.h"
#include "tree/TfrmTree.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

class Painted : public QObject {
public:
    explicit Painted(QWidget* widget) { widget->installEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            seen = true;
        return false;
    }
};

bool WaitPainted(const Painted& probe) {
    const QDeadlineTimer deadline(5000);
    while (!probe.seen && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return probe.seen;
}

void Settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct FindFixture {
    okonh::ClassifierTable names = okonh::bench::SyntheticNames();
    okonh::ClassifierTable lists = okonh::bench::SyntheticLists();
    QWidget anchor;
    TfrmTree tree{names, lists, &anchor};
};

void Type(QWidget* edit, QChar c) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(edit, &press);
    QCoreApplication::sendEvent(edit, &release);
}

// Args: view (1 by codes, 0 by names). Types "ремонт оборудования предприятий" key by key, over
// and over; each key is one iteration, the very first one also building the word index.
void tree_find_key(benchmark::State& state) {
    auto fixture = std::make_unique<FindFixture>();
    TfrmTree& tree = fixture->tree;
    TreeByCodes = state.range(0) != 0;
    tree.resize(584, 469);
    tree.show();
    Settle();
    tree.findChild<QToolButton*>(QStringLiteral("btnFind"))->click();
    auto* edit = tree.findChild<QLineEdit*>(QStringLiteral("txtFind"));
    QWidget* viewport = tree.findChild<QWidget*>(QStringLiteral("tv1"))
                            ->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
    Painted probe(viewport);
    const QString query = QStringLiteral("ремонт оборудования предприятий");
    qsizetype next = 0;
    double worst = 0, firstKeys = 0, rounds = 0, indexKey = 0;
    for (auto _ : state) {
        if (next == query.size()) {
            edit->clear(); // the whole tree back, not timed
            Settle();
            next = 0;
        }
        probe.seen = false;
        const auto start = std::chrono::steady_clock::now();
        Type(edit, query[next++]);
        if (!WaitPainted(probe)) {
            state.SkipWithError("the tree was never painted");
            break;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (next == 1) {
            if (rounds == 0)
                indexKey = seconds;
            firstKeys += seconds;
            ++rounds;
        } else {
            worst = std::max(worst, seconds);
        }
        state.SetIterationTime(seconds);
    }
    // The first key of a round shows the most branches; that of the first round also builds the
    // index.
    state.counters["first_key_ms"] = rounds > 0 ? firstKeys / rounds * 1000 : 0;
    state.counters["worst_other_key_ms"] = worst * 1000;
    // The very first key builds the word index, and in the first run of the process also reads
    // the Russian dictionary.
    state.counters["index_key_ms"] = indexKey * 1000;
    tree.hide();
    Settle();
}
BENCHMARK(tree_find_key)
    ->ArgName("by_codes")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(31 * 8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
