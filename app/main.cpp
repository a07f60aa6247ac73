// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "app/Program.h"
#include "common/Application.h"
#include "common/Translations.h"
#include "main/TfrmMain.h"
#include "session/SessionEnd.h"

#include <QMetaObject>

int main(int argc, char** argv) {
    okonh::ui::TApplication app(argc, argv);
    // From the start: a signal that comes while the windows are made must not lose the run.
    okonh::platform::SessionEnd sessionEnd;
    okonh::ui::SetApplicationTitle(QStringLiteral("Quorvin"));
    app.setApplicationName(QStringLiteral("okonh"));
    okonh::ui::InstallQtTranslations();
    // Only the search window ends the run: not the start-up About window closing before it is
    // shown, nor the tree or information window left open after it.
    app.setQuitOnLastWindowClosed(false);

    int status = 0;
    {
        const okonh::ui::Program program(QCoreApplication::arguments().mid(1));
        TfrmMain& main = program.Main();
        app.setWindowIcon(main.windowIcon());

        // exit, not quit: quit asks every window to close first and a window may refuse.
        QObject::connect(
            &main, &TfrmMain::FormClosed, &app, [] { QCoreApplication::exit(0); },
            Qt::QueuedConnection);
        // Ending the session closes the search window as its exit button does; the About window
        // shown modally at start-up goes with the event loops that exit leaves.
        QObject::connect(&sessionEnd, &okonh::platform::SessionEnd::Requested, &main,
                         &TfrmMain::EndOfSession);
        QMetaObject::invokeMethod(&main, &QWidget::show, Qt::QueuedConnection);
        status = app.exec();
    }
    // The windows are gone and the history saved: end as the signal asked.
    sessionEnd.EndBySignal();
    return status;
}
