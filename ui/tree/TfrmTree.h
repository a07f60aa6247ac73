// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace okonh {
class ClassifierTable;
class KeyStore;
namespace ui {
class TreeFinder;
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

    // The imported transition key: a branch's tooltip shows its OKVED codes. Null or none
    // imported: only a cut caption has a tooltip.
    void SetKey(okonh::KeyStore* key) { m_key = key; }

public slots:
    // The tables were replaced: the finding forgets them, and an open tree is built again.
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
    void SetNarrowest();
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
    okonh::KeyStore* m_key = nullptr;
    QTreeWidgetItem* m_hotItem = nullptr;
    bool m_placed = false;
    bool m_made = false;

    QToolButton* btnFind = nullptr;
    okonh::ui::TreeFinder* m_find = nullptr; // the find bar and what it found
};

extern TfrmTree* frmTree;
