// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/ClassifierTable.h"
#include "storage/TFormStorage.h"

#include <QStringList>
#include <QWidget>

namespace okonh {
class KeyStore;
} // namespace okonh

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// The search window. It owns the two classifier tables for the whole run; closing it ends the
// program. It knows no other window: it asks for them through its signals, which whoever built
// the windows connects.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    // `arguments`: the program's arguments after its name; the first may hold the start-up
    // switch.
    explicit TfrmMain(QStringList arguments, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The tables searches and the tree window read. They are read at every use, so a window
    // given these references follows SetTables at once.
    const okonh::ClassifierTable& Names() const { return shOKONH; }
    const okonh::ClassifierTable& Enterprises() const { return shOkonh1; }
    void SetTables(okonh::ClassifierTable names, okonh::ClassifierTable enterprises);

    // The imported transition key, read when a search first needs it; its OKVED codes for the
    // last search's codes are mKod's tooltip. Null or none imported: no tooltip.
    void SetKey(okonh::KeyStore* key) { m_key = key; }

    // The search history, top first, as the core's text.
    std::vector<std::string> HistoryItems() const;

signals:
    // Emitted once the window has closed and the history has been saved.
    void FormClosed();
    // The tree menu chose a view (TreeByCodes is set): show the tree window.
    void TreeRequested();
    void InfoRequested();
    // Show the About window modally; the handler returns once it has been closed.
    void AboutRequested();
    // SetTables replaced the tables that Names() and Enterprises() refer to.
    void TablesReplaced();
    // A look-up is about to read the tables: any not yet in use are put in use now.
    void TablesNeeded();

public slots:
    void Button1Click();
    void Button2Click();
    void Button4Click();
    void Button5Click();
    void N1Click();
    void N2Click();
    // The session ends (a signal, the session manager): the window closes as at a click on
    // Button2, saving the history, but a failure to save goes to the standard error stream, as
    // no one may be left to answer a message box.
    void EndOfSession();

protected:
    void FormShow();
    void txtKodKeyDown(QKeyEvent* event);
    void Button3MouseDown();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RestoreHistory();
    void SaveHistory();
    void ShowHints(std::string_view query);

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

    okonh::KeyStore* m_key = nullptr;
    QStringList m_arguments;
    bool m_firstShowDone = false;
    bool m_endingSession = false;
};

extern TfrmMain* frmMain;
