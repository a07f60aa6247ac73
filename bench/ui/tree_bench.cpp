// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Opening the branch tree window, from the menu's action to the filled tree painted on screen,
// against a bare tree widget filled with as many plain items.
#include "SyntheticTables.h"
#include "common/TextBridge.h"
#include "common/TreeByCodes.h"
#include "main/TfrmMain.h"
#include "okonh/BranchTree.h"
#include "okonh/Classifier.h"
#include "tree/TfrmTree.h"
#include "wait/TfrmWait.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The size of the published names table.
constexpr int kPublishedNames = 756;

// Remembers that a widget has been painted since the last reset.
class PaintProbe : public QObject {
public:
    explicit PaintProbe(QWidget* widget) { widget->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Runs the event loop until the probe saw a paint; false when the display never delivered one.
bool WaitPainted(const PaintProbe& probe) {
    const QDeadlineTimer deadline(5000);
    while (!probe.painted && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return probe.painted;
}

void Settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A names table with the published shape: 8, 34, 123, 271 and 320 branches with one to five
// significant digits, each under a branch one level up, with names of a few words.
okonh::ClassifierTable SyntheticNames() {
    static const char* const words[] = {
        "производство", "промышленность", "машиностроение", "химическая", "лесная",
        "пищевая",      "легкая",         "строительство",  "материалов", "изделий",
        "ремонт",       "оборудования",   "транспорт",      "связь",      "торговля",
        "хозяйство",    "сельское",       "коммунальное",   "снабжение",  "добыча"};
    okonh::ClassifierTable table;
    unsigned seed = 12345;
    for (const std::string& code : okonh::bench::SyntheticCodes()) {
        QString name;
        seed = seed * 1103515245u + 12345u;
        const int count = 2 + static_cast<int>((seed >> 16) % 4);
        for (int w = 0; w < count; ++w) {
            seed = seed * 1103515245u + 12345u;
            if (w > 0)
                name += QLatin1Char(' ');
            name += QString::fromUtf8(words[(seed >> 16) % std::size(words)]);
        }
        table.Add(code + "\t" + okonh::ui::ToCore(name) + "\t");
    }
    return table;
}

// The tree window reads the names it was given at every opening, so swapping them swaps its
// input.
struct Windows {
    okonh::ClassifierTable names;
    okonh::ClassifierTable enterprises;
    okonh::ClassifierTable synthetic = SyntheticNames();
    TfrmMain main{QStringList{QStringLiteral("ZELVORA")}};
    TfrmTree tree{names, enterprises, &main};
    TfrmWait wait;
    // The window makes its controls when first polished, as before its first showing.
    QTreeWidget* tv1 = (tree.ensurePolished(), tree.findChild<QTreeWidget*>(QStringLiteral("tv1")));
    Windows() {
        okonh::LoadNames(names);
        okonh::LoadEnterprises(enterprises);
        frmWait = &wait;
        main.move(200, 150);
    }
    ~Windows() { frmWait = nullptr; }
};

// Made on first use and destroyed before the application object.
std::unique_ptr<Windows> g_windows;

Windows& Program() {
    if (!g_windows)
        g_windows = std::make_unique<Windows>();
    return *g_windows;
}

// Args: view (1 by codes, 0 by names), table (1 synthetic with the published size, 0 shipped).
void open_tree_window(benchmark::State& state) {
    Windows& w = Program();
    const bool byCodes = state.range(0) != 0;
    const bool synthetic = state.range(1) != 0;
    if (synthetic)
        std::swap(w.names, w.synthetic);
    state.counters["nodes"] = static_cast<double>(
        okonh::BranchTree::Build(w.names, okonh::TreeView::ByCodes).NodeCount());
    PaintProbe probe(w.tv1->viewport());
    for (auto _ : state) {
        w.tree.hide();
        Settle();
        probe.painted = false;
        const auto start = std::chrono::steady_clock::now();
        // What the menu's action does.
        TreeByCodes = byCodes;
        w.tree.show();
        w.tree.raise();
        w.tree.activateWindow();
        if (!WaitPainted(probe)) {
            state.SkipWithError("the tree window was never painted");
            break;
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    w.tree.hide();
    Settle();
    if (synthetic)
        std::swap(w.names, w.synthetic);
}
BENCHMARK(open_tree_window)
    ->ArgNames({"by_codes", "synthetic"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The core's part of an opening on the synthetic table, to tell it from the widget's.
void build_branch_tree(benchmark::State& state) {
    const okonh::ClassifierTable& names = Program().synthetic;
    const auto view = state.range(0) != 0 ? okonh::TreeView::ByCodes : okonh::TreeView::ByNames;
    for (auto _ : state)
        benchmark::DoNotOptimize(okonh::BranchTree::Build(names, view));
}
BENCHMARK(build_branch_tree)->ArgName("by_codes")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The floor: a bare tree widget filled with plain items, shown and painted.
void bare_tree_widget(benchmark::State& state) {
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    tree.resize(576, 420);
    PaintProbe probe(tree.viewport());
    for (auto _ : state) {
        tree.hide();
        Settle();
        probe.painted = false;
        const auto start = std::chrono::steady_clock::now();
        // Timed like the window, which drops the last tree before it builds the next.
        tree.clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(kPublishedNames);
        for (int i = 0; i < kPublishedNames; ++i)
            items.push_back(new QTreeWidgetItem(QStringList{QString::number(i)}));
        tree.addTopLevelItems(items);
        tree.show();
        if (!WaitPainted(probe)) {
            state.SkipWithError("the tree widget was never painted");
            break;
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(bare_tree_widget)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_windows.reset();
    return 0;
}
