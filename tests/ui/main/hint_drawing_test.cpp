// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Controls.h"
#include "Fixture.h"
#include "common/Application.h"
#include "common/MessageBox.h"
#include "main/TfrmMain.h"

#include <QBackingStore>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <memory>

namespace {

using okonh::test::Control;

// What the screen holds of `field`: the pixels its window's backing store last painted, not a
// fresh painting.
QImage OnScreen(QWidget* field) {
    QWidget* window = field->window();
    QPaintDevice* device = window->backingStore()->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image)
        qFatal("the window is not painted into an image");
    const auto* all = static_cast<const QImage*>(device);
    const qreal ratio = all->devicePixelRatio();
    const QRect rect(field->mapTo(window, QPoint(0, 0)), field->size());
    const QRect pixels((QPointF(rect.topLeft()) * ratio).toPoint(),
                       (QSizeF(rect.size()) * ratio).toSize());
    return all->copy(pixels).convertToFormat(QImage::Format_RGB32);
}

// The field painted whole, from nothing.
QImage Painted(QWidget* field) {
    return field->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class HintDrawingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        okonh::ui::SetApplicationTitle(QStringLiteral("Quorvin"));
        okonh::ui::SetMessageHook([](okonh::ui::BoxKind, const QString&, const QString& text) {
            QFAIL(qPrintable(QStringLiteral("unexpected box: ") + text));
        });
    }

    void hint_is_drawn_whole_data() {
        QTest::addColumn<QStringList>("queries");
        QTest::newRow("two lines, then one")
            << QStringList{QStringLiteral("21240"), QStringLiteral("10000")};
        QTest::newRow("long, then short")
            << QStringList{QStringLiteral("71260"), QStringLiteral("12345678")};
        QTest::newRow("impossible keys, then a missing one") << QStringList{
            QStringLiteral("01, 4, 123456"), QStringLiteral("71260"), QStringLiteral("2124")};
        QTest::newRow("short, then long, then short") << QStringList{
            QStringLiteral("4"), QStringLiteral("71260 71270 71280 4 01"), QStringLiteral("1")};
    }
    // Every query leaves the enterprises field empty with a hint of its own; whatever the hints
    // before it, what the window shows is the current one painted afresh.
    void hint_is_drawn_whole() {
        QFETCH(QStringList, queries);
        TfrmMain window({QStringLiteral("ZELVORA")});
        window.SetTables(okonh::test::MakeTable({{"10000", "промышленность"},
                                                 {"21240", "птицеводство"},
                                                 {"21241", "птицеводство яичное"}}),
                         okonh::test::MakeTable({{"21241", "производство яиц"}}));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* txtKod = Control<QComboBox>(&window, "txtKod");
        for (const char* name : {"mKod", "mKod1"}) {
            auto* field = Control<QPlainTextEdit>(&window, name);
            QTRY_COMPARE(OnScreen(field->viewport()), Painted(field->viewport()));
        }
        for (const QString& query : std::as_const(queries)) {
            txtKod->setEditText(query);
            QTest::mouseClick(Control<QToolButton>(&window, "Button1"), Qt::LeftButton);
            QVERIFY(!Control<QPlainTextEdit>(&window, "mKod1")->placeholderText().isEmpty());
            for (const char* name : {"mKod", "mKod1"}) {
                auto* field = Control<QPlainTextEdit>(&window, name);
                QTRY_COMPARE_WITH_TIMEOUT(OnScreen(field->viewport()), Painted(field->viewport()),
                                          2000);
            }
        }
    }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(HintDrawingTest)
#include "hint_drawing_test.moc"
