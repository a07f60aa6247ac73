// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "app/Program.h"
#include "common/Application.h"
#include "main/TfrmMain.h"

#include <QMetaObject>

int main(int argc, char** argv) {
    okonh::ui::TApplication app(argc, argv);
    okonh::ui::SetApplicationTitle(QStringLiteral("Quorvin"));
    app.setApplicationName(QStringLiteral("okonh"));
    // Only the search window ends the run: not the start-up About window closing before it is
    // shown, nor the tree or information window left open after it.
    app.setQuitOnLastWindowClosed(false);

    const okonh::ui::Program program(QCoreApplication::arguments().mid(1));
    TfrmMain& main = program.Main();
    app.setWindowIcon(main.windowIcon());

    // exit, not quit: quit asks every window to close first and a window may refuse.
    QObject::connect(
        &main, &TfrmMain::FormClosed, &app, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(&main, &QWidget::show, Qt::QueuedConnection);
    return app.exec();
}
