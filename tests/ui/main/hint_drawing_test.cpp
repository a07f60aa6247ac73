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
    // Child widgets have no backing store of their own here; the field is cut out of the image of
    // its top-level window.
    QWidget* window = field->window();
    QPaintDevice* device = window->backingStore()->paintDevice();
    // The cast below is valid only for a QImage. qFatal ends the run, since QVERIFY cannot return
    // from a function that yields an image.
    if (device == nullptr || device->devType() != QInternal::Image)
        qFatal("the window is not painted into an image");
    const auto* all = static_cast<const QImage*>(device);
    const qreal ratio = all->devicePixelRatio();
    const QRect rect(field->mapTo(window, QPoint(0, 0)), field->size());
    // Widget geometry is in logical pixels, the image in device pixels. At a ratio of 2 a field at
    // (10, 30) sized 100 x 20 is cut out at (20, 60) sized 200 x 40.
    const QRect pixels((QPointF(rect.topLeft()) * ratio).toPoint(),
                       (QSizeF(rect.size()) * ratio).toSize());
    return all->copy(pixels).convertToFormat(QImage::Format_RGB32);
}

// The field painted whole, from nothing.
QImage Painted(QWidget* field) {
    // grab() renders anew and does not read the backing store. The format is the same as in
    // OnScreen because images of different formats do not compare equal.
    return field->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Runs searches in TfrmMain and judges the placeholder hints by their pixels: first that no
// remains of an earlier hint stay on screen, then that the longest hint is not cut off at the
// bottom.
class HintDrawingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_config.isValid());
        // Set before a window is made, so settings kept under this directory neither come from the
        // user's own nor change them.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        okonh::ui::SetApplicationTitle(QStringLiteral("Quorvin"));
        // No search here should open a message box; one that does fails the test with its text.
        // QFAIL returns only from the lambda.
        okonh::ui::SetMessageHook([](okonh::ui::BoxKind, const QString&, const QString& text) {
            QFAIL(qPrintable(QStringLiteral("unexpected box: ") + text));
        });
    }

    // The rows go from longer hints to shorter ones and back, since remains of a long hint would
    // show around a short one. Each query is checked before the next is entered.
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
        // The second table holds only 21241, which no query names, so mKod1 has a hint to draw
        // after every search.
        window.SetTables(okonh::test::MakeTable({{"10000", "промышленность"},
                                                 {"21240", "птицеводство"},
                                                 {"21241", "птицеводство яичное"}}),
                         okonh::test::MakeTable({{"21241", "производство яиц"}}));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* txtKod = Control<QComboBox>(&window, "txtKod");
        // Both fields must match before the first search, so a later difference comes from a
        // change of hint.
        for (const char* name : {"mKod", "mKod1"}) {
            auto* field = Control<QPlainTextEdit>(&window, name);
            QTRY_COMPARE(OnScreen(field->viewport()), Painted(field->viewport()));
        }
        for (const QString& query : std::as_const(queries)) {
            txtKod->setEditText(query);
            QTest::mouseClick(Control<QToolButton>(&window, "Button1"), Qt::LeftButton);
            // Two blank images would also be equal, so there has to be a hint to compare. mKod is
            // left out because 21240 and 10000 are in the first table and may give it an answer.
            QVERIFY(!Control<QPlainTextEdit>(&window, "mKod1")->placeholderText().isEmpty());
            for (const char* name : {"mKod", "mKod1"}) {
                auto* field = Control<QPlainTextEdit>(&window, name);
                // Repainting waits for the event loop, which runs between the tries; both images
                // are taken again at each try.
                QTRY_COMPARE_WITH_TIMEOUT(OnScreen(field->viewport()), Painted(field->viewport()),
                                          2000);
            }
        }
    }

    // The longest hints (many missing and impossible codes and a cut query) are drawn whole:
    // the field names fewer codes, and a screen reader has them all.
    void longest_hint_fits_its_field() {
        TfrmMain window({QStringLiteral("ZELVORA")});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString query;
        // Adds twelve five-digit codes, 71260 to 71370, each followed by a key with a leading
        // zero: "71260 00 71270 01" and so on to "71370 011".
        for (int i = 0; i < 12; ++i)
            query += QString::number(71260 + 10 * i) + QStringLiteral(" 0") + QString::number(i) +
                     QLatin1Char(' ');
        // The loop gives 10 x 9 + 2 x 10 = 110 characters, so 140 spaces are added. The last code
        // then takes characters 251 to 256, far behind the others.
        query += QString(250 - query.size(), QLatin1Char(' ')) + QStringLiteral("212419");
        Control<QComboBox>(&window, "txtKod")->setEditText(query);
        window.Button1Click();
        for (const char* name : {"mKod", "mKod1"}) {
            auto* field = Control<QPlainTextEdit>(&window, name);
            const QString hint = field->placeholderText();
            QVERIFY(hint.contains(QStringLiteral("Символы с ")));
            // Eight of the twelve missing codes are named, 71260 to 71330, and the remaining four
            // are counted.
            QVERIFY(field->accessibleDescription().contains(
                QStringLiteral("71260, 71270, 71280, 71290, 71300, 71310, 71320, 71330 и ещё 4")));
            // The same hint in a field three times as high: nothing below this field's height.
            QPlainTextEdit tall;
            // Font, width and a permanent scroll bar are carried over so that the hint wraps as in
            // the real field; only the height differs.
            tall.setFont(field->font());
            tall.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            tall.resize(field->width(), 3 * field->height());
            tall.setPlaceholderText(hint);
            const QImage drawn = tall.viewport()->grab().toImage();
            // The real field's visible height, in device pixels of the tall image: 100 logical
            // pixels at a ratio of 1.5 are 150 rows. Whatever is drawn from this row on would be
            // cut off in the field.
            const auto below =
                static_cast<int>(field->viewport()->height() * drawn.devicePixelRatio());
            // With no rows left to scan, the loop would find no ink and prove nothing.
            QVERIFY(below < drawn.height());
            // The background is sampled at the bottom left corner, so the scan does not depend on
            // the palette. The corner must itself be free of text.
            const QRgb blank = drawn.pixel(0, drawn.height() - 1);
            bool ink = false;
            // Stops at the first pixel that differs from the background; one is enough to show
            // that the hint runs past the field.
            for (int y = below; y < drawn.height() && !ink; ++y)
                for (int x = 0; x < drawn.width() && !ink; ++x)
                    ink = drawn.pixel(x, y) != blank;
            QVERIFY2(!ink, name);
        }
    }

private:
    // A member, because the environment variable points to it for the whole run; the directory is
    // removed with the test object.
    QTemporaryDir m_config;
};

QTEST_MAIN(HintDrawingTest)
#include "hint_drawing_test.moc"
