// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Waits until some process has read `path` and closed it: the program restoring its history.
bool WaitForRead(const QString& path, int timeoutMs) {
    const int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd < 0)
        return false;
    bool read = false;
    // The path must exist already, or the watch cannot be added and the result is false at once.
    // Closing a descriptor that was open for writing raises a different event, so only a reader
    // counts.
    if (::inotify_add_watch(fd, QFile::encodeName(path).constData(), IN_CLOSE_NOWRITE) >= 0) {
        pollfd p{fd, POLLIN, 0};
        // 1 means the event came; 0 is a timeout and -1 an error, and both count as not read.
        read = ::poll(&p, 1, timeoutMs) == 1;
    }
    ::close(fd);
    return read;
}

} // namespace

// Runs the built program as a child process, since its exit status, its output and its death by a
// signal can only be seen from outside.
class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    void without_a_display_it_fails_with_one_line_data() {
        QTest::addColumn<QStringList>("variables");
        QTest::newRow("no DISPLAY nor WAYLAND_DISPLAY") << QStringList();
        QTest::newRow("a DISPLAY no server answers") << QStringList{"DISPLAY=:9117"};
        QTest::newRow("a platform plugin that is not there")
            << QStringList{"QT_QPA_PLATFORM=no-such-platform"};
    }

    // Not an abort with a core dump: one line on standard error and status 1, and the settings
    // left alone.
    void without_a_display_it_fails_with_one_line() {
        QFETCH(QStringList, variables);
        QTemporaryDir config;
        QVERIFY(config.isValid());
        QProcess gui;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The display of whoever runs the tests must not leak in: what the row adds back is all
        // the program finds.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        // Split at the first '=' only: "DISPLAY=:9117" gives the name DISPLAY and the value
        // ":9117", and a value may itself hold '='.
        for (const QString& variable : variables)
            environment.insert(variable.section(QLatin1Char('='), 0, 0),
                               variable.section(QLatin1Char('='), 1));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        gui.setProcessEnvironment(environment);
        gui.start(QStringLiteral(OKONH_GUI), QStringList{"ZELVORA"});
        QVERIFY(gui.waitForStarted(10000));
        QVERIFY(gui.waitForFinished(20000));
        const QByteArray error = gui.readAllStandardError();
        // Checked before the exit code, which means an exit status only after a normal exit.
        QCOMPARE(gui.exitStatus(), QProcess::NormalExit);
        QCOMPARE(gui.exitCode(), 1);
        QVERIFY2(error.startsWith("okonh-gui: ") && error.count('\n') == 1 && error.endsWith('\n'),
                 error.constData());
        QCOMPARE(gui.readAllStandardOutput(), QByteArray());
        QVERIFY(QDir(config.path()).isEmpty());
    }

    void signal_saves_the_history_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("SIGTERM") << int(SIGTERM) << QStringList{"ZELVORA"};
        QTest::newRow("SIGHUP") << int(SIGHUP) << QStringList{"ZELVORA"};
        QTest::newRow("SIGINT") << int(SIGINT) << QStringList{"ZELVORA"};
        QTest::newRow("SIGTERM while the About window is shown at start")
            << int(SIGTERM) << QStringList();
    }

    // The history is written as at closing (the CRLF lines the file had come back as LF), and
    // the program ends by the signal, as whoever sent it expects.
    void signal_saves_the_history() {
        QFETCH(int, signal);
        QFETCH(QStringList, arguments);
        QTemporaryDir config;
        QVERIFY(config.isValid());
        const QString path = config.filePath(QStringLiteral("zvOKONH"));
        {
            // The block closes the file, so its content is on disk before the program starts.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[frmMain]\r\nFormVersion=0\r\n[frmMain.txtKod_Items]\r\nCount=2\r\n"
                       "Item0=21241\r\nItem1=1, 2\r\n");
        }
        QProcess gui;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        gui.setProcessEnvironment(environment);
        gui.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        gui.start(QStringLiteral(OKONH_GUI), arguments);
        QVERIFY(gui.waitForStarted(10000));
        // TFormStorage::Save does nothing until a restore has succeeded, so a signal sent before
        // the history is read would leave the file as it was.
        const bool restored = WaitForRead(path, 20000);
        if (!restored)
            gui.kill();
        QVERIFY2(restored, "the program did not read its history");
        QCOMPARE(::kill(static_cast<pid_t>(gui.processId()), signal), 0);
        QVERIFY(gui.waitForFinished(20000));
        // QProcess reports death by a signal as CrashExit with the signal's number as exit code,
        // 15 for SIGTERM. A program that saved and then returned from main would give NormalExit.
        QCOMPARE(gui.exitStatus(), QProcess::CrashExit);
        QCOMPARE(gui.exitCode(), signal);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The LF ends prove that the file was rewritten, as an untouched one would still hold
        // CRLF. Both entries match the stored ones when merged, so Count stays 2 instead of
        // growing to 4.
        QCOMPARE(file.readAll(), QByteArray("[frmMain]\nFormVersion=0\n[frmMain.txtKod_Items]\n"
                                            "Count=2\nItem0=21241\nItem1=1, 2\n"));
    }
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "program_test.moc"
