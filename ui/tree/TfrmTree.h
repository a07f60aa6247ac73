// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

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
    explicit TfrmTree(QWidget* parent = nullptr);

    QTreeWidget* tv1;
    QList<QIcon> ImageList1; // the one node picture
    QFrame* Panel1;
    QToolButton* Button2;
    QLabel* Label1;

public slots:
    void tv1DblClick();
    void Button1Click();

protected:
    void FormShow();

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillTree();
    void SetHotItem(QTreeWidgetItem* item);
    bool ShowCutCaption(QEvent* event);

    QTreeWidgetItem* m_hotItem = nullptr;
    bool m_placed = false;
};

extern TfrmTree* frmTree;
