// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "tree/TreeFinder.h"

#include "common/Faults.h"
#include "common/TextBridge.h"
#include "okonh/OnDemandModule.h"
#include "okonh/Record.h"
#include "okonh/WordSearch.h"
#include "tree/FindBar.h"
#include "tree/MatchDelegate.h"

#include <QApplication>
#include <QTreeWidget>
#include <string>
#include <utility>

namespace okonh::ui {

namespace {

// Where a node stands in the finder's list of all nodes.
constexpr int kOrderRole = Qt::UserRole + 5;

// The result must equal the number a node carries in Qt::UserRole, because ApplyFilter finds the
// item by it. An empty key gives 0, since stoi throws on an empty string.
int ValueOf(const std::string& code) {
    const std::string_view key = okonh::BranchKey(code);
    return key.empty() ? 0 : std::stoi(std::string(key));
}

// The wait pointer over the whole program while it lasts, sent before the work blocks.
struct WaitCursor {
    WaitCursor() {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QGuiApplication::sync();
    }
    // Runs also when the work throws. Override cursors are stacked, so each one set needs its own
    // restore.
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

TreeFinder::TreeFinder(QWidget* window, QTreeWidget* tree, const okonh::ClassifierTable& names,
                       const okonh::ClassifierTable& enterprises)
    : QObject(window), m_window(window), m_tree(tree), m_bar(new FindBar(window)),
      m_marks(new MatchDelegate(tree)), m_names(names), m_enterprises(enterprises) {
    m_bar->hide();
    // The view does not take ownership of a delegate; this one is deleted as a child of the tree.
    m_tree->setItemDelegate(m_marks);
    connect(m_bar, &FindBar::TextChanged, this, &TreeFinder::ApplyFilter);
    connect(m_bar, &FindBar::NextRequested, this, [this] { Step(1); });
    connect(m_bar, &FindBar::PreviousRequested, this, [this] { Step(-1); });
    connect(m_bar, &FindBar::CloseRequested, this, &TreeFinder::Close);
}

TreeFinder::~TreeFinder() = default;

// False also while the window itself is hidden, even if the bar was left open in it.
bool TreeFinder::IsOpen() const {
    return m_bar->isVisible();
}

// Must run before the tree's items are deleted, since the lists, the marks and the saved expansion
// all hold bare pointers to them. Nothing is unhidden or collapsed back, as the nodes are about to
// go.
void TreeFinder::TreeAboutToChange() {
    m_bar->hide();
    m_items.clear();
    m_itemByValue.clear();
    m_results.clear();
    m_marks->ClearMarks();
    m_expandedBefore.clear();
    m_filtering = false;
    m_current = -1;
}

// FillTree calls this before the items join the widget, so writing their order costs the view
// nothing. The number stored in an item is its index in `m_items`, and ApplyFilter relies on the
// two agreeing.
void TreeFinder::TreeMade(const QList<QTreeWidgetItem*>& top, bool byCodes) {
    m_byCodes = byCodes;
    // Parents before children, as the filter wants them.
    for (QTreeWidgetItem* root : top) {
        QList<QTreeWidgetItem*> stack{root};
        while (!stack.isEmpty()) {
            QTreeWidgetItem* item = stack.takeLast();
            item->setData(0, kOrderRole, static_cast<int>(m_items.size()));
            m_items.push_back(item);
            m_itemByValue.insert(item->data(0, Qt::UserRole).toInt(), item);
            // Pushed last to first because the stack is taken from its end: for A with children B
            // and C, C then B go in, and the order comes out A, B, C.
            for (int c = item->childCount(); c-- > 0;)
                stack.push_back(item->child(c));
        }
    }
}

// The next search builds a new index; results already shown are left as they are.
void TreeFinder::TablesChanged() {
    m_index.reset();
}

void TreeFinder::Open() {
    m_bar->show();
    m_bar->Focus();
    // Closing drops the filter but not the words, so words still in the box are applied again.
    if (!m_bar->Text().trimmed().isEmpty())
        ApplyFilter(m_bar->Text());
}

void TreeFinder::Close() {
    m_bar->hide();
    m_bar->ShowNote(QString());
    ShowWholeTree();
    m_tree->setFocus(Qt::OtherFocusReason);
}

// False means there is no answer, either because a fault was reported or because the library is
// missing. The index stays unset when making it fails, so the next search tries again.
bool TreeFinder::Search(const QString& text, std::vector<okonh::FoundBranch>& found,
                        QString& instead) {
    bool made = true;
    const bool finished = ReportFaults(m_window, [&] {
        if (!m_index) {
            // The first search of a run reads the Russian dictionary, a moment the user sees.
            const WaitCursor wait;
            try {
                m_index = okonh::WordSearch::Make(m_names, m_enterprises);
            } catch (const okonh::ModuleUnavailable& missing) {
                // Without the search's library the bar says why at every key, and a box once
                // a run; the tree stays whole and the window goes on.
                made = false;
                m_moduleMissing = true;
                m_bar->ShowNote(FaultText(missing));
                static bool boxed = false;
                // The first time the exception goes on to ReportFaults around this lambda; later
                // ones end here with only the note. Both ways Search returns false.
                if (!std::exchange(boxed, true))
                    throw;
                return;
            }
            // Takes away only the note about the missing library, once it has loaded. It has to
            // come before the dictionary's note, which it would otherwise erase.
            if (std::exchange(m_moduleMissing, false))
                m_bar->ShowNote(QString());
            static bool told = false;
            if (!m_index->HasDictionary() && !told) {
                told = true;
                m_bar->ShowNote(QStringLiteral("Словарь русского языка (пакет hunspell-ru) не "
                                               "найден: слова сравниваются только по основам."));
            }
        }
        const std::string query = ToCore(text);
        std::vector<okonh::UnfoundWord> unfound;
        found = m_index->Find(query, okonh::QueryEnd::Typing, &unfound);
        // When something is found this stays empty, and ApplyFilter then removes the old
        // suggestion from the bar.
        instead.clear();
        if (found.empty())
            instead = FromCore(m_index->WithNearestWords(query, unfound));
    });
    return finished && made;
}

void TreeFinder::ApplyFilter(const QString& text) {
    if (text.trimmed().isEmpty()) {
        ShowWholeTree();
        m_bar->ShowCount(0, 0, true);
        m_bar->ShowSuggestion(QString());
        return;
    }
    std::vector<okonh::FoundBranch> found;
    QString instead;
    // Without an answer the tree, its marks and the count stay as the last search left them.
    if (!Search(text, found, instead))
        return;
    m_bar->ShowSuggestion(instead);
    // The expansion is saved only on the way from the whole tree to a filtered one. At the second
    // letter typed the tree is already expanded by the filter, and saving that would lose the
    // user's own state.
    if (!m_filtering) {
        m_filtering = true;
        m_expandedBefore.clear();
        for (QTreeWidgetItem* item : std::as_const(m_items))
            if (item->isExpanded())
                m_expandedBefore.insert(item);
    }
    m_tree->setUpdatesEnabled(false);
    m_marks->ClearMarks();
    m_results.clear();
    // One flag for each node, at the node's index in `m_items`.
    std::vector<char> keep(static_cast<std::size_t>(m_items.size()), 0);
    for (okonh::FoundBranch& f : found) {
        QTreeWidgetItem* item = m_itemByValue.value(ValueOf(f.code));
        if (item == nullptr)
            continue; // a list whose code has no branch in the tree
        // The results keep the order the search gave, and Step walks them in that order.
        m_results.push_back(item);
        // The name begins after "21241 (" by codes and at the start by names.
        const std::size_t nameAt = m_byCodes ? f.code.size() + 2 : 0;
        m_marks->Mark(item, std::move(f), nameAt);
        for (QTreeWidgetItem* up = item; up != nullptr; up = up->parent()) {
            // Marks the item and its ancestors, stopping at the first one already kept, since
            // everything above it was marked with it. If two found branches share a parent, the
            // second walk ends at that parent.
            char& kept = keep[static_cast<std::size_t>(up->data(0, kOrderRole).toInt())];
            if (kept)
                break;
            kept = 1;
        }
    }
    // Only the rows whose state changes are touched: each costs the view a persistent index.
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        QTreeWidgetItem* item = m_items[i];
        // A found branch's children are hidden as well, unless they are found themselves or lead
        // to one that is.
        const bool hide = !keep[static_cast<std::size_t>(i)];
        if (item->isHidden() != hide)
            item->setHidden(hide);
        if (!hide && item->childCount() > 0 && !item->isExpanded())
            item->setExpanded(true);
    }
    m_tree->setUpdatesEnabled(true);
    m_current = -1;
    if (!m_results.isEmpty())
        GoToResult(0);
    m_bar->ShowCount(m_current, static_cast<int>(m_results.size()), false);
}

// Back to every node, expanded as before the finding, with the chosen node kept in sight.
void TreeFinder::ShowWholeTree() {
    m_results.clear();
    m_current = -1;
    // Without a filter there is no saved expansion, and going on with an empty set would collapse
    // the whole tree.
    if (!m_filtering)
        return;
    m_filtering = false;
    m_tree->setUpdatesEnabled(false);
    m_marks->ClearMarks();
    for (QTreeWidgetItem* item : std::as_const(m_items)) {
        if (item->isHidden())
            item->setHidden(false);
        const bool expanded = m_expandedBefore.contains(item);
        if (item->isExpanded() != expanded)
            item->setExpanded(expanded);
    }
    m_expandedBefore.clear();
    QTreeWidgetItem* chosen = m_tree->currentItem();
    // Restoring may have collapsed a branch above the chosen node, so its ancestors are opened
    // again, or it would be out of sight.
    for (QTreeWidgetItem* up = chosen ? chosen->parent() : nullptr; up != nullptr;
         up = up->parent())
        up->setExpanded(true);
    m_tree->setUpdatesEnabled(true);
    if (chosen != nullptr)
        m_tree->scrollToItem(chosen);
}

void TreeFinder::Step(int step) {
    const auto count = static_cast<int>(m_results.size());
    if (count == 0)
        return;
    // Wraps at both ends: of 7 results, a step on from 6 gives 0 and a step back from 0 gives 6.
    // The added count is needed because % keeps the minus sign in C++.
    GoToResult(((m_current + step) % count + count) % count);
    m_bar->ShowCount(m_current, count, false);
}

// `index` must be within `m_results`; both callers first make sure there are results.
void TreeFinder::GoToResult(int index) {
    m_current = index;
    QTreeWidgetItem* item = m_results[index];
    m_tree->setCurrentItem(item);
    m_tree->scrollToItem(item);
}

} // namespace okonh::ui
