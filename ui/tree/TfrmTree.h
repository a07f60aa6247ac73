// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <memory>

namespace okonh {
class ClassifierTable;
class WordIndex;
namespace ui {
class FindBar;
class MatchDelegate;
} // namespace ui
} // namespace okonh

class QFrame;
class QLabel;
class QShowEvent;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The whole classifier as a tree of branches, in the view the search window's menu chose.
// Not modal; hidden when closed and rebuilt at every opening.
class TfrmTree : public QWidget {
    Q_OBJECT
public:
    // The tree is built from `names`, a double click looks up `enterprises`; both are read at
    // every use and must outlive the window. The wait strip is centred over `anchor`.
    TfrmTree(const okonh::ClassifierTable& names, const okonh::ClassifierTable& enterprises,
             QWidget* anchor, QWidget* parent = nullptr);
    ~TfrmTree() override;

public slots:
    // The tables were replaced: the word index goes, and an open tree is built again from them.
    void TablesChanged();
    void tv1DblClick();
    void Button1Click();
    // The magnifier and Ctrl+F: the find bar above the tree.
    void btnFindClick();

protected:
    void FormShow();

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeControls();
    void FillTree();
    void SetStatus(const QString& text);
    void SetHotItem(QTreeWidgetItem* item);
    bool ShowCutCaption(QEvent* event);

    // Finding by words: the tree keeps the found branches and their ancestors, expanded.
    void ApplyFilter(const QString& text);
    void ShowWholeTree();
    void CloseFind();
    void StepResult(int step);
    void GoToResult(int index);
    void ClearMarks();

    QTreeWidget* tv1 = nullptr;
    QList<QIcon> ImageList1; // the one node picture
    QFrame* Panel1 = nullptr;
    QToolButton* Button2 = nullptr;
    QLabel* Label1 = nullptr;

    const okonh::ClassifierTable& m_names;
    const okonh::ClassifierTable& m_enterprises;
    QPointer<QWidget> m_anchor;
    QTreeWidgetItem* m_hotItem = nullptr;
    bool m_placed = false;
    bool m_made = false;

    okonh::ui::FindBar* pnlFind = nullptr;
    QToolButton* btnFind = nullptr;
    std::unique_ptr<okonh::WordIndex> m_index; // made at the first search on these tables
    bool m_byCodes = true;                     // the view of the tree now shown
    QList<QTreeWidgetItem*> m_items;           // every node, in tree order
    QHash<int, QTreeWidgetItem*> m_itemByValue;
    QList<QTreeWidgetItem*> m_results;           // best first
    okonh::ui::MatchDelegate* m_marks = nullptr; // draws the found words in bold
    QSet<QTreeWidgetItem*> m_expandedBefore;
    bool m_filtering = false;
    int m_current = -1;
};

extern TfrmTree* frmTree;
