// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>

namespace okonh::ui {

// The program's pictures as plain pixels, rendered at build time: reading them back is a copy,
// where a PNG costs a decode and the first image read of a run also has Qt scan its image
// format plugins. The resource compiler packs the pixels about as small as PNG would.
//
// Layout: the eight bytes "OKONHPX1", then width, height and QImage format as 32-bit
// little-endian numbers, then the rows top first, four bytes a pixel in the machine's order,
// no padding. The format is Format_RGB32 for an opaque picture, else
// Format_ARGB32_Premultiplied. The file is made and read on the same machine.
QByteArray ToPixelFile(const QImage& image);

// The picture; a null image when the bytes are not such a file.
QImage FromPixelFile(const QByteArray& bytes);

// The same over bytes that outlive the image, a resource stored uncompressed: the image reads
// its pixels where they lie (and copies them only if it is ever changed).
QImage PixelFileView(const char* data, qsizetype size);

} // namespace okonh::ui
