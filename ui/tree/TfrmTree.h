// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace okonh {
class ClassifierTable;
}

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

public slots:
    // The tables were replaced: an open tree is built again from them.
    void TablesChanged();
    void tv1DblClick();
    void Button1Click();

protected:
    void FormShow();

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeControls();
    void FillTree();
    void SetHotItem(QTreeWidgetItem* item);
    bool ShowCutCaption(QEvent* event);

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
};

extern TfrmTree* frmTree;
