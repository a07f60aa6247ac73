// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/FileDialog.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Qt's own file dialog keeps its last folder and sidebar in the user's QtProject.conf each time
// one closes; the program's dialog must leave no file of its own behind, home or no home.
class FileDialogTest : public QObject {
    Q_OBJECT

private slots:
    void leaves_no_settings_behind_data() {
        QTest::addColumn<bool>("withHome");
        // Qt settles its settings paths at their first use: the row without a home goes first.
        QTest::newRow("without a home") << false;
        QTest::newRow("with a home") << true;
    }

    void leaves_no_settings_behind() {
        QFETCH(bool, withHome);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const bool rootHadConfig = QFileInfo::exists(QStringLiteral("/.config"));
        const QByteArray oldHome = qgetenv("HOME"), oldXdg = qgetenv("XDG_CONFIG_HOME");
        const bool hadHome = qEnvironmentVariableIsSet("HOME");
        const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        if (withHome) {
            qputenv("HOME", home.path().toLocal8Bit());
            qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
        } else {
            qunsetenv("HOME");
            qunsetenv("XDG_CONFIG_HOME");
        }

        // The real dialog, closed as a user would close it.
        bool seen = false;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                seen = true;
                dialog->reject();
            }
        });
        closer.start(20);
        const QStringList chosen = okonh::ui::AskOpenFiles(nullptr, QStringLiteral("Файлы"),
                                                           QStringLiteral("Все файлы (*)"));
        closer.stop();
        hadHome ? qputenv("HOME", oldHome) : qunsetenv("HOME");
        hadXdg ? qputenv("XDG_CONFIG_HOME", oldXdg) : qunsetenv("XDG_CONFIG_HOME");

        QVERIFY(seen);
        QVERIFY(chosen.isEmpty());
        QStringList left;
        for (QDirIterator it(home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            left << it.next();
        QCOMPARE(left, QStringList());
        if (!rootHadConfig)
            QVERIFY(!QFileInfo::exists(QStringLiteral("/.config")));
    }
};

QTEST_MAIN(FileDialogTest)
#include "file_dialog_test.moc"
