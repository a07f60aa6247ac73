// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "app/Program.h"
#include "common/Application.h"
#include "common/Translations.h"
#include "main/TfrmMain.h"
#include "session/SessionEnd.h"

#include <QByteArray>
#include <QMetaObject>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Qt aborts (a core dump) when it cannot reach a window system. Started where there is no
// display, the program says so in one line and fails instead; the warnings Qt gives on the way
// are held back and passed on only when the windows could be opened.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};
std::vector<HeldMessage> g_held;
QtMessageHandler g_previousHandler = nullptr;

QByteArray Described(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? QByteArray() : QByteArray(name) + "=" + value;
}

void StartUpMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        QByteArray where;
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            const QByteArray described = Described(name);
            if (!described.isEmpty())
                where += (where.isEmpty() ? "" : ", ") + described;
        }
        if (where.isEmpty())
            where = "DISPLAY and WAYLAND_DISPLAY are unset";
        std::fprintf(stderr, "okonh-gui: no display to show the windows on (%s)\n",
                     where.constData());
        std::fflush(stderr);
        // Not exit(): the half-made application object must not be destroyed.
        std::_Exit(1);
    }
    g_held.push_back({type, context.file, context.function, context.category, context.line, text});
}

void PassOnHeldMessages() {
    qInstallMessageHandler(g_previousHandler);
    for (const auto& m : g_held) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                         m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    g_held.clear();
}

} // namespace

int main(int argc, char** argv) {
    g_previousHandler = qInstallMessageHandler(StartUpMessage);
    okonh::ui::TApplication app(argc, argv);
    PassOnHeldMessages();
    // From the start: a signal that comes while the windows are made must not lose the run.
    okonh::platform::SessionEnd sessionEnd;
    okonh::ui::SetApplicationTitle(QStringLiteral("Quorvin"));
    app.setApplicationName(QStringLiteral("okonh"));
    // The menu entry's name: the desktop matches the windows to it (the Wayland app id).
    app.setDesktopFileName(QStringLiteral("org.example.zelvora.okonh"));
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
