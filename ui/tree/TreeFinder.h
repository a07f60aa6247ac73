// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <memory>
#include <vector>

namespace okonh {
class ClassifierTable;
class WordSearch;
struct FoundBranch;
} // namespace okonh

class QString;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace okonh::ui {

class FindBar;
class MatchDelegate;

// Finding branches by words in the tree window: the find bar, the word index over the two
// tables, the filter laid over the tree (the branches found and their ancestors, expanded) and
// the stepping through what was found. The window owns it and tells it when its tree changes.
class TreeFinder : public QObject {
    Q_OBJECT
public:
    // The bar is made hidden as a child of `window`, which places it (Bar()); `tree` gets the
    // delegate that draws the found words. The tables are read at the first search after each
    // TablesChanged and must outlive the finder.
    TreeFinder(QWidget* window, QTreeWidget* tree, const okonh::ClassifierTable& names,
               const okonh::ClassifierTable& enterprises);
    ~TreeFinder() override;

    FindBar* Bar() const { return m_bar; }
    MatchDelegate* Marks() const { return m_marks; }
    bool IsOpen() const;

    // Before the tree's nodes are deleted: the bar closes and the found nodes are forgotten.
    void TreeAboutToChange();
    // The new tree's top-level nodes, made but not yet in the view, so that marking them costs
    // the view nothing; `byCodes` is the view they show. The words typed are kept for the next
    // opening.
    void TreeMade(const QList<QTreeWidgetItem*>& top, bool byCodes);
    // The tables were replaced: the word index goes and is made again at the next search.
    void TablesChanged();

public slots:
    // Shows the bar with the cursor in it and finds its words again.
    void Open();
    // Hides the bar and brings back the whole tree, expanded as before, the chosen node kept.
    void Close();
    // To the next (1) or previous (-1) branch found, round at the ends.
    void Step(int step);

private:
    // The one place the word index is asked; false when it failed, the fault reported. When
    // nothing is found, `instead` receives the query with its unfound words replaced by the
    // nearest words of the tables, or nothing.
    bool Search(const QString& text, std::vector<okonh::FoundBranch>& found, QString& instead);
    void ApplyFilter(const QString& text);
    void ShowWholeTree();
    void GoToResult(int index);

    QWidget* m_window;
    QTreeWidget* m_tree;
    FindBar* m_bar;
    MatchDelegate* m_marks;
    const okonh::ClassifierTable& m_names;
    const okonh::ClassifierTable& m_enterprises;
    std::unique_ptr<okonh::WordSearch> m_index; // made at the first search on these tables

    bool m_byCodes = true;           // the view of the tree now shown
    QList<QTreeWidgetItem*> m_items; // every node, parents before children
    QHash<int, QTreeWidgetItem*> m_itemByValue;
    QList<QTreeWidgetItem*> m_results; // best first
    QSet<QTreeWidgetItem*> m_expandedBefore;
    bool m_moduleMissing = false; // the bar says the search's library could not be had
    bool m_filtering = false;
    int m_current = -1;
};

} // namespace okonh::ui
