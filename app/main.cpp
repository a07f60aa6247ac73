// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "about/TfrmAbout.h"
#include "common/Application.h"
#include "info/TfrmInfo.h"
#include "main/TfrmMain.h"
#include "tree/TfrmTree.h"
#include "wait/TfrmWait.h"

#include <QMetaObject>

int main(int argc, char** argv) {
    okonh::ui::TApplication app(argc, argv);
    okonh::ui::SetApplicationTitle(QStringLiteral("Quorvin"));
    app.setApplicationName(QStringLiteral("okonh"));
    // Only the search window ends the run: not the start-up About window closing before it is
    // shown, nor the tree or information window left open after it.
    app.setQuitOnLastWindowClosed(false);

    // Created hidden, in this order; the tables are filled by the search window.
    TfrmMain main;
    frmMain = &main;
    app.setWindowIcon(main.windowIcon());
    TfrmTree tree;
    frmTree = &tree;
    TfrmWait wait;
    frmWait = &wait;
    TfrmInfo info;
    frmInfo = &info;
    TfrmAbout about;
    frmAbout = &about;

    // exit, not quit: quit asks every window to close first and a window may refuse.
    QObject::connect(
        &main, &TfrmMain::FormClosed, &app, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(&main, &QWidget::show, Qt::QueuedConnection);
    const int status = app.exec();

    frmAbout = nullptr;
    frmInfo = nullptr;
    frmWait = nullptr;
    frmTree = nullptr;
    return status;
}
