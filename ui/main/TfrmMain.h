// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/ClassifierTable.h"
#include "storage/TFormStorage.h"

#include <QStringList>
#include <QWidget>

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// The search window. It owns the two classifier tables for the whole run; closing it ends the
// program.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    QLabel* Label1;
    QComboBox* txtKod;
    QToolButton* Button1;
    QLabel* Label2;
    QPlainTextEdit* mKod;
    QLabel* Label3;
    QPlainTextEdit* mKod1;
    QToolButton* Button4;
    QToolButton* Button3;
    QToolButton* Button5;
    QToolButton* Button2;
    QMenu* PopupMenu1;
    QAction* N1;
    QAction* N2;

    okonh::ClassifierTable shOKONH;  // branch names
    okonh::ClassifierTable shOkonh1; // kinds of enterprises
    okonh::platform::TFormStorage FormStorage1;

    // The search history, top first, as the core's text.
    std::vector<std::string> HistoryItems() const;

signals:
    // Emitted once the window has closed and the history has been saved.
    void FormClosed();

public slots:
    void Button1Click();
    void Button2Click();
    void Button4Click();
    void Button5Click();
    void N1Click();
    void N2Click();

protected:
    void FormShow();
    void txtKodKeyDown(QKeyEvent* event);
    void Button3MouseDown();

    // The program's arguments after its name; tests replace it.
    virtual QStringList CommandLineArguments() const;
    // Shows the About window modally; tests replace it.
    virtual void ShowAboutModal();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RestoreHistory();
    void SaveHistory();

    bool m_firstShowDone = false;
};

extern TfrmMain* frmMain;
// The view the tree window opens in next: true by codes, false by branch names.
extern bool TreeByCodes;
