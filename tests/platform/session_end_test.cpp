// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "session/SessionEnd.h"

#include <QSignalSpy>
#include <QTest>
#include <csignal>

using okonh::platform::SessionEnd;

namespace {

bool HasDefaultAction(int signal) {
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

} // namespace

class SessionEndTest : public QObject {
    Q_OBJECT

private slots:
    void signal_becomes_one_request_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("SIGTERM, then SIGHUP") << int(SIGTERM) << int(SIGHUP);
        QTest::newRow("SIGHUP, then SIGINT") << int(SIGHUP) << int(SIGINT);
        QTest::newRow("SIGINT, then SIGTERM") << int(SIGINT) << int(SIGTERM);
    }

    // Raised before the event loop runs, the signal waits for it; a later one asks nothing more.
    void signal_becomes_one_request() {
        QFETCH(int, first);
        QFETCH(int, second);
        {
            SessionEnd end;
            QSignalSpy requested(&end, &SessionEnd::Requested);
            QCOMPARE(::raise(first), 0);
            QCOMPARE(requested.size(), 0); // never from inside the handler
            QVERIFY(requested.wait(5000));
            QCOMPARE(end.Signal(), first);
            // A repeat of the first kind now has its default action and would end the run.
            QVERIFY(HasDefaultAction(first));
            QVERIFY(!HasDefaultAction(second));
            QCOMPARE(::raise(second), 0);
            QTest::qWait(50);
            QCOMPARE(requested.size(), 1);
            QCOMPARE(end.Signal(), first);
        }
        for (const int signal : {SIGTERM, SIGHUP, SIGINT})
            QVERIFY(HasDefaultAction(signal));
    }
};

QTEST_GUILESS_MAIN(SessionEndTest)
#include "session_end_test.moc"
