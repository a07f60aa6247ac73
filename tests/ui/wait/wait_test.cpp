// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Controls.h"
#include "wait/TfrmWait.h"

#include <QFrame>
#include <QLabel>
#include <QPaintEvent>
#include <QTest>
#include <QWindow>
#include <memory>

namespace {

// Counts the paints of one widget and remembers the text it showed at the last one.
class PaintProbe : public QObject {
public:
    // The probe does not own the label, which has to stay alive while the probe reads its text.
    explicit PaintProbe(QLabel* label) : m_label(label) { label->installEventFilter(this); }
    int paints = 0;
    QString lastText;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sees the event before the label does, so the text saved here is the text
        // about to be drawn.
        if (watched == m_label && event->type() == QEvent::Paint) {
            ++paints;
            lastText = m_label->text();
        }
        // False passes the event on; true would swallow it and the label would never paint.
        return false;
    }

private:
    QLabel* m_label;
};

} // namespace

// Gives each test a new strip and a new anchor window. ShowWait is handed a text and an anchor but
// no strip, so init points the global frmWait at the strip under test before any call.
class WaitTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_wait = std::make_unique<TfrmWait>();
        frmWait = m_wait.get();
        m_anchor = std::make_unique<QWidget>();
    }
    void cleanup() {
        // Cleared before the strip is destroyed, so the global never points at a dead window.
        frmWait = nullptr;
        m_wait.reset();
        m_anchor.reset();
    }

    void strip_looks_right() {
        QCOMPARE(lblMessage()->text(), QStringLiteral("Подождите, идет обработка"));
        const Qt::WindowFlags flags = m_wait->windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(m_wait->size(), QSize(394, 19));
        QCOMPARE(lblMessage()->geometry(), QRect(1, 1, 392, 17));
        QVERIFY(lblMessage()->font().bold());
        QCOMPARE(lblMessage()->font().pixelSize(), 13);

        const QImage image = m_wait->grab().toImage();
        // The image is measured in device pixels: at a ratio of 2 it is 788 by 38. The corners
        // below are therefore worked out from the image and not from 394 by 19.
        QCOMPARE(image.size(), QSize(394, 19) * image.devicePixelRatio());
        const int w = image.width() - 1;
        const int h = image.height() - 1;
        for (const QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)})
            QCOMPARE(QColor(image.pixel(corner)), QColor(Qt::black));
        // Just inside the one-pixel border at a ratio of 1 or 2, and clear of the text.
        QCOMPARE(QColor(image.pixel(2, 2)), QColor(240, 251, 255));
        // The message itself: some pixel darker and bluer than the background, drawn navy.
        bool navyInk = false;
        for (int y = 0; y < image.height() && !navyInk; ++y)
            for (int x = 1; x < w && !navyInk; ++x) {
                const QColor c(image.pixel(x, y));
                // The limits leave room for smoothed glyph edges. Pure navy (0, 0, 128) passes;
                // the black border fails because its blue does not exceed its red by 40, and the
                // background because its red is 240.
                navyInk = c.red() < 80 && c.green() < 80 && c.blue() > c.red() + 40;
            }
        QVERIFY(navyInk);
    }

    void placement_data() {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QPoint>("expected");
        // (393 - 394) / 2 is 0 when rounding toward zero, not -1.
        QTest::newRow("anchor one pixel narrower than the strip")
            << QRect(100, 200, 393, 256) << QPoint(100, 318);
        // 10 + (500 - 394) / 2 = 63 and 20 + (300 - 19) / 2 = 160, the odd half pixel being
        // dropped.
        QTest::newRow("anchor larger on both axes") << QRect(10, 20, 500, 300) << QPoint(63, 160);
        // (100 - 394) / 2 = -147 and (10 - 19) / 2 = -4, not the floor -5.
        QTest::newRow("anchor smaller on both axes")
            << QRect(300, 400, 100, 10) << QPoint(153, 396);
        // -50 + (200 - 394) / 2 = -147: the strip follows its anchor off the screen and is not
        // pushed back into view.
        QTest::newRow("anchor partly off screen") << QRect(-50, -30, 200, 100) << QPoint(-147, 10);
    }
    void placement() {
        QFETCH(QRect, anchor);
        QFETCH(QPoint, expected);
        m_anchor->setGeometry(anchor);
        // A window not yet shown has no frame, so the outer and inner rectangles agree and the
        // expected points can be computed from the anchor alone.
        QCOMPARE(m_anchor->frameGeometry(), anchor);

        ShowWait(QStringLiteral("x"), m_anchor.get());
        QVERIFY(m_wait->isVisible());
        QCOMPARE(m_wait->frameGeometry().topLeft(), expected);
        QCOMPARE(m_wait->frameGeometry().size(), QSize(394, 19));
    }

    void placement_uses_the_anchor_frame() {
        m_anchor->setGeometry(100, 200, 393, 256);
        m_anchor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_anchor.get()));
        // Read once the window is exposed, since the size of its frame is not known before that.
        const QRect outer = m_anchor->frameGeometry();
        if (outer == m_anchor->geometry())
            QSKIP("this platform gives windows no frame, so outer and inner sizes agree");
        ShowWait(QStringLiteral("x"), m_anchor.get());
        QCOMPARE(m_wait->frameGeometry().top(), outer.top() + (outer.height() - 19) / 2);
        QCOMPARE(m_wait->frameGeometry().left(), outer.left() + (outer.width() - 394) / 2);
    }

    void call_while_visible_only_changes_message() {
        m_anchor->setGeometry(100, 200, 393, 256);
        ShowWait(QStringLiteral("первое"), m_anchor.get());
        const QPoint placed = m_wait->pos();

        m_anchor->setGeometry(600, 500, 200, 100);
        ShowWait(QStringLiteral("второе"), m_anchor.get());
        // Centring on the moved anchor would have given (503, 540), so a strip placed again would
        // be noticed.
        QCOMPARE(m_wait->pos(), placed);
        QCOMPARE(lblMessage()->text(), QStringLiteral("второе"));

        HideWait();
        QVERIFY(!m_wait->isVisible());
        // Hidden, it is placed anew at the next showing.
        ShowWait(QStringLiteral("третье"), m_anchor.get());
        QCOMPARE(m_wait->pos(), QPoint(600 + (200 - 394) / 2, 500 + (100 - 19) / 2));
    }

    void strip_is_painted_before_show_returns() {
        PaintProbe probe(lblMessage());
        m_anchor->setGeometry(100, 200, 393, 256);
        // No event loop runs after the call: whatever is on screen was painted inside it.
        ShowWait(QStringLiteral("Идет построение дерева"), m_anchor.get());
        // isExposed shows that the window system has already put the strip on screen, not merely
        // that show was called.
        QVERIFY(m_wait->windowHandle() != nullptr && m_wait->windowHandle()->isExposed());
        QVERIFY(probe.paints > 0);
        QCOMPARE(probe.lastText, QStringLiteral("Идет построение дерева"));

        // Counted from here, because paints from the first call would otherwise satisfy the check
        // for the second.
        const int before = probe.paints;
        ShowWait(QStringLiteral("другое"), m_anchor.get());
        QVERIFY(probe.paints > before);
        QCOMPARE(probe.lastText, QStringLiteral("другое"));
    }

private:
    std::unique_ptr<TfrmWait> m_wait;
    QFrame* Shape1() const { return okonh::test::Control<QFrame>(m_wait.get(), "Shape1"); }
    QLabel* lblMessage() const { return okonh::test::Control<QLabel>(m_wait.get(), "lblMessage"); }
    std::unique_ptr<QWidget> m_anchor;
};

QTEST_MAIN(WaitTest)
#include "wait_test.moc"
