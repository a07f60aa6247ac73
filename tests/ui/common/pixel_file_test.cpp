// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/Pictures.h"
#include "common/PixelFile.h"

#include <QImage>
#include <QtEndian>
#include <QtTest>

using okonh::ui::FromPixelFile;
using okonh::ui::ToPixelFile;

namespace {

// A small synthetic picture: a gradient, fully opaque or with a transparent corner.
QImage Sample(bool transparentCorner) {
    // At most 30 * 6 = 180 and 40 * 4 = 160, so no channel passes 255 and each pixel differs from
    // its neighbours. The unequal sides would show up swapped rows and columns.
    QImage image(7, 5, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(30 * x, 40 * y, 200, 255));
    if (transparentCorner)
        image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    return image;
}

// Overwrites four bytes in place, so offset + 4 must lie within the array. data() detaches a
// shared QByteArray first, which is why the copies of a good file can be changed without touching
// it.
void SetWord(QByteArray& bytes, int offset, quint32 value) {
    qToLittleEndian(value, bytes.data() + offset);
}

} // namespace

class PixelFileTest : public QObject {
    Q_OBJECT
private slots:
    void round_trip_keeps_every_pixel_data() {
        QTest::addColumn<bool>("transparentCorner");
        QTest::addColumn<int>("format");
        // Sample makes both pictures in the premultiplied format. The opaque one still comes back
        // as RGB32, so the format read back follows the pixels and not the source image.
        QTest::newRow("opaque") << false << int(QImage::Format_RGB32);
        QTest::newRow("with transparency") << true << int(QImage::Format_ARGB32_Premultiplied);
    }
    void round_trip_keeps_every_pixel() {
        QFETCH(bool, transparentCorner);
        QFETCH(int, format);
        const QImage image = Sample(transparentCorner);
        const QImage back = FromPixelFile(ToPixelFile(image));
        QCOMPARE(int(back.format()), format);
        QCOMPARE(back.size(), image.size());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(back.pixel(x, y), image.pixel(x, y));
    }

    void malformed_files_give_no_picture_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Each row below spoils one thing in a good file. The rows rely on its layout: eight bytes
        // of magic, then little-endian words for width at 8, height at 12 and format at 16, with
        // the pixels from byte 20.
        const QByteArray good = ToPixelFile(Sample(false));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << good.left(20);
        QTest::newRow("one byte short") << good.chopped(1);
        QTest::newRow("one byte over") << good + 'x';
        QByteArray magic = good;
        magic[7] = '2';
        QTest::newRow("other magic") << magic;
        QByteArray width = good;
        // Eight by five pixels of four bytes need 160 bytes, while the seven by five sample has
        // 140.
        SetWord(width, 8, 8);
        QTest::newRow("width not as the data") << width;
        // The pixels are cut off as well, so the length agrees with a width of zero and only the
        // width itself can be the reason to refuse.
        QByteArray zero = good.left(20);
        SetWord(zero, 8, 0);
        QTest::newRow("no width") << zero;
        QByteArray huge = good;
        // 0x40000001 pixels of four bytes make 0x100000004 bytes a line, which 32-bit arithmetic
        // would cut to 4.
        SetWord(huge, 8, 0x40000001u);
        SetWord(huge, 12, 4);
        QTest::newRow("width past any size") << huge;
        QByteArray format = good;
        // A format QImage knows, but neither of the two the round trip gives.
        SetWord(format, 16, quint32(QImage::Format_ARGB32));
        QTest::newRow("other pixel format") << format;
    }
    void malformed_files_give_no_picture() {
        QFETCH(QByteArray, bytes);
        QVERIFY(FromPixelFile(bytes).isNull());
    }

    // Every picture the windows show comes out of the build at its size and twice it.
    void shipped_pictures_have_both_sizes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("search icon") << "main-search" << QSize(16, 16);
        QTest::newRow("window icon") << "okonh" << QSize(64, 64);
        QTest::newRow("tree node") << "tree-node" << QSize(16, 16);
        QTest::newRow("About picture") << "about-background" << QSize(500, 300);
        QTest::newRow("close area") << "about-close" << QSize(71, 18);
    }
    void shipped_pictures_have_both_sizes() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QCOMPARE(okonh::ui::LoadPicture(name, false).size(), size);
        QCOMPARE(okonh::ui::LoadPicture(name, true).size(), 2 * size);
    }
};

QTEST_MAIN(PixelFileTest)
#include "pixel_file_test.moc"
