// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Controls.h"
#include "common/MessageBox.h"
#include "main/TfrmMain.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

using okonh::test::Control;

// Started with an empty environment (a service, `env -i`), the search window has no home: its
// history has no place, so it starts empty and the save at closing fails as any failed write
// does, with nothing made at the root or in the current folder.
class NoHomeTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_cwd;
    QStringList m_errors;

private slots:
    void initTestCase() {
        QVERIFY(m_cwd.isValid());
        QVERIFY(QDir::setCurrent(m_cwd.path()));
        okonh::ui::SetMessageHook(
            [this](okonh::ui::BoxKind kind, const QString&, const QString& text) {
                if (kind == okonh::ui::BoxKind::Error)
                    m_errors << text;
            });
    }

    void closing_reports_that_the_history_was_not_kept_data() {
        QTest::addColumn<QByteArray>("xdgConfigHome"); // null: unset
        QTest::newRow("nothing set") << QByteArray();
        QTest::newRow("relative configuration folder") << QByteArray("config");
    }

    void closing_reports_that_the_history_was_not_kept() {
        QFETCH(QByteArray, xdgConfigHome);
        m_errors.clear();
        const bool rootHadConfig = QFileInfo::exists(QStringLiteral("/.config"));
        qunsetenv("HOME");
        if (xdgConfigHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", xdgConfigHome);
        {
            const auto window = std::make_unique<TfrmMain>(QStringList{QStringLiteral("ZELVORA")});
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            auto* txtKod = Control<QComboBox>(window.get(), "txtKod");
            QCOMPARE(txtKod->count(), 0);
            QCOMPARE(m_errors, QStringList());
            txtKod->setEditText(QStringLiteral("21241"));
            QTest::mouseClick(Control<QToolButton>(window.get(), "Button1"), Qt::LeftButton);
            QCOMPARE(txtKod->count(), 1);
            QTest::mouseClick(Control<QToolButton>(window.get(), "Button2"), Qt::LeftButton);
            QVERIFY(window->isHidden());
        }
        QCOMPARE(m_errors, QStringList{QStringLiteral("Unable to write to zvOKONH")});
        QCOMPARE(
            QDir(m_cwd.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
        if (!rootHadConfig)
            QVERIFY(!QFileInfo::exists(QStringLiteral("/.config")));
    }
};

QTEST_MAIN(NoHomeTest)
#include "no_home_test.moc"
