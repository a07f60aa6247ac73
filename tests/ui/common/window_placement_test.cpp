// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/WindowPlacement.h"

#include <QTest>

using okonh::ui::CentredOver;
using okonh::ui::OuterRect;

class WindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    // Windows are centred by their whole frame: a title bar moves the client down by half its
    // height, not the frame down by all of it.
    void window_centred_by_its_frame_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("outer");
        const QRect screen(0, 0, 1024, 768);
        QTest::newRow("search window, no frame")
            << screen << QSize(385, 227) << QMargins() << QRect(319, 270, 385, 227);
        QTest::newRow("search window, thin frame with a 20 px title")
            << screen << QSize(385, 227) << QMargins(1, 20, 1, 1) << QRect(318, 260, 387, 248);
        QTest::newRow("search window, thick frame with a 30 px title")
            << screen << QSize(385, 227) << QMargins(4, 30, 4, 4) << QRect(315, 253, 393, 261);
        QTest::newRow("tree window, outer 584 x 469")
            << screen << QSize(582, 444) << QMargins(1, 20, 1, 5) << QRect(220, 149, 584, 469);
        QTest::newRow("screen area below a panel, off the origin")
            << QRect(0, 32, 1920, 1048) << QSize(385, 227) << QMargins(2, 24, 2, 2)
            << QRect(765, 429, 389, 253);
        QTest::newRow("window larger than the screen keeps the frame's edge on it")
            << QRect(0, 0, 800, 600) << QSize(900, 700) << QMargins(1, 20, 1, 1)
            << QRect(-51, -60, 902, 721);
    }
    void window_centred_by_its_frame() {
        QFETCH(QRect, screen);
        QFETCH(QSize, client);
        QFETCH(QMargins, frame);
        QFETCH(QRect, outer);
        const QSize size = client.grownBy(frame);
        QCOMPARE(size, outer.size());
        QCOMPARE(CentredOver(screen, size), outer.topLeft());
        // The frame's centre is within half a pixel of the screen's.
        const QRect placed(CentredOver(screen, size), size);
        QVERIFY(qAbs(2 * placed.left() + placed.width() - 2 * screen.left() - screen.width()) <=
                    1 ||
                size.width() > screen.width());
        QVERIFY(qAbs(2 * placed.top() + placed.height() - 2 * screen.top() - screen.height()) <=
                    1 ||
                size.height() > screen.height());
    }

    // The strip is centred on the anchor's outer rectangle, frame and title included.
    void strip_centred_on_the_anchor_frame_data() {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QPoint>("strip");
        // The worked example: outer 393 x 256 at (100, 200).
        QTest::newRow("frame giving outer 393 x 256")
            << QRect(104, 223, 385, 229) << QMargins(4, 23, 4, 4) << QPoint(100, 318);
        QTest::newRow("no frame: the client is the outer rectangle")
            << QRect(100, 200, 393, 256) << QMargins() << QPoint(100, 318);
        QTest::newRow("20 px title: strip 10 px above the client's centre")
            << QRect(319, 290, 385, 227) << QMargins(1, 20, 1, 1) << QPoint(315, 384);
        QTest::newRow("thick frame")
            << QRect(315, 283, 385, 227) << QMargins(4, 30, 4, 4) << QPoint(311, 374);
        // (10 - 19) / 2 is -4 when rounding toward zero, not the floor -5.
        QTest::newRow("anchor smaller than the strip")
            << QRect(301, 405, 98, 5) << QMargins(1, 5, 1, 0) << QPoint(153, 396);
    }
    void strip_centred_on_the_anchor_frame() {
        QFETCH(QRect, client);
        QFETCH(QMargins, frame);
        QFETCH(QPoint, strip);
        QCOMPARE(CentredOver(OuterRect(client, frame), QSize(394, 19)), strip);
    }
};

QTEST_GUILESS_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
