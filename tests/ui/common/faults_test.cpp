// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/Application.h"
#include "common/Faults.h"
#include "common/MessageBox.h"

#include <QTest>
#include <functional>
#include <stdexcept>

namespace {

// Set by the work's own clean-up, read when the box appears.
struct Unwound {
    bool* flag;
    ~Unwound() { *flag = true; }
};

} // namespace

Q_DECLARE_METATYPE(std::function<void()>)

// A handler's work that fails is reported in the standard error box, and the handler learns it.
class FaultsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { okonh::ui::SetApplicationTitle(QStringLiteral("Quorvin")); }
    void cleanup() { okonh::ui::SetMessageHook(nullptr); }

    void work_is_reported_data() {
        QTest::addColumn<std::function<void()>>("work");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QString>("shown"); // empty: no box
        QTest::newRow("finished work shows nothing")
            << std::function<void()>([] {}) << true << QString();
        QTest::newRow("standard fault shows its text")
            << std::function<void()>([] { throw std::runtime_error("the collation is missing"); })
            << false << QStringLiteral("the collation is missing");
        QTest::newRow("allocation failure")
            << std::function<void()>([] { throw std::bad_alloc(); }) << false
            << QString::fromLatin1(std::bad_alloc().what());
        QTest::newRow("fault of no standard kind")
            << std::function<void()>([] { throw 42; }) << false << QStringLiteral("Unknown error");
    }
    void work_is_reported() {
        QFETCH(std::function<void()>, work);
        QFETCH(bool, finished);
        QFETCH(QString, shown);
        QStringList boxes;
        bool unwoundAtBox = false;
        bool unwound = false;
        okonh::ui::SetMessageHook(
            [&](okonh::ui::BoxKind kind, const QString& caption, const QString& text) {
                QCOMPARE(kind, okonh::ui::BoxKind::Error);
                QCOMPARE(caption, QStringLiteral("Quorvin"));
                boxes << text;
                unwoundAtBox = unwound;
            });
        const bool result = okonh::ui::ReportFaults(nullptr, [&] {
            const Unwound scope{&unwound};
            work();
        });
        QCOMPARE(result, finished);
        QCOMPARE(boxes, shown.isEmpty() ? QStringList() : QStringList{shown});
        // The work's clean-up (a wait strip, a suspended view) is undone before the box shows.
        if (!shown.isEmpty())
            QVERIFY(unwoundAtBox);
    }
};

QTEST_MAIN(FaultsTest)
#include "faults_test.moc"
