// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/PixelFile.h"

#include <QtEndian>
#include <cstring>

namespace okonh::ui {
namespace {

// Writes a picture as a 20-byte header followed by raw pixels, and reads it back. ToPixelFile
// chooses the format by looking for transparency, PixelFileView checks the header against the byte
// count before wrapping the pixels, and FromPixelFile copies that view. Writer and reader share
// the header's size and order, so a change to one needs the same change in the other.
constexpr char kMagic[8] = {'O', 'K', 'O', 'N', 'H', 'P', 'X', '1'};
constexpr qsizetype kHeader = 8 + 3 * 4;
// Limits each side, so the pixels take at most 4096 * 4096 * 4 = 67108864 bytes and the sides fit
// an int.
constexpr quint32 kLargest = 4096;

void Append(QByteArray& out, quint32 value) {
    const quint32 little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), 4);
}

// Reads the rows as QRgb, so the image must already have 32-bit pixels.
bool Opaque(const QImage& premultiplied) {
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

} // namespace

QByteArray ToPixelFile(const QImage& image) {
    QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage::Format format =
        Opaque(pixels) ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    pixels = pixels.convertToFormat(format);
    QByteArray out;
    out.reserve(kHeader + qsizetype(pixels.width()) * pixels.height() * 4);
    out.append(kMagic, sizeof kMagic);
    Append(out, static_cast<quint32>(pixels.width()));
    Append(out, static_cast<quint32>(pixels.height()));
    Append(out, static_cast<quint32>(format));
    // Goes row by row, so only width * 4 bytes of each are written, whatever the image's stride.
    for (int y = 0; y < pixels.height(); ++y)
        out.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), pixels.width() * 4);
    return out;
}

QImage PixelFileView(const char* data, qsizetype size) {
    // The length is tested first, because the comparison and the three reads below need the whole
    // header.
    if (size < kHeader || std::memcmp(data, kMagic, sizeof kMagic) != 0)
        return {};
    const quint32 width = qFromLittleEndian<quint32>(data + 8);
    const quint32 height = qFromLittleEndian<quint32>(data + 12);
    const quint32 format = qFromLittleEndian<quint32>(data + 16);
    // The size must match exactly: a 16 by 16 picture takes 20 + 1024 = 1044 bytes, and one byte
    // more or less gives a null image.
    if (width < 1 || width > kLargest || height < 1 || height > kLargest ||
        (format != quint32{QImage::Format_RGB32} &&
         format != quint32{QImage::Format_ARGB32_Premultiplied}) ||
        size != kHeader + qsizetype(width) * height * 4)
        return {};
    return QImage(reinterpret_cast<const uchar*>(data + kHeader), int(width), int(height),
                  qsizetype(width) * 4, static_cast<QImage::Format>(format));
}

// A null view copies to a null image, so bytes that fail the checks need no test here.
QImage FromPixelFile(const QByteArray& bytes) {
    // A deep copy: the image must not point into the caller's bytes.
    return PixelFileView(bytes.constData(), bytes.size()).copy();
}

} // namespace okonh::ui
