// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace okonh::ui {

// One of the program's pictures, rendered at build time at the size a window shows it
// (":/pictures/<name>.pixels") or, `dense`, at twice that for screens of higher density
// (":/pictures/<name>-2x.pixels"). Null when missing.
QPixmap LoadPicture(const QString& name, bool dense);
// The same as an image; the pictures for ordinary screens are stored uncompressed and read in
// place, without a copy.
QImage LoadImage(const QString& name, bool dense);

// An icon of a picture, with its rendering for dense screens where the program has such a
// screen; the same picture when selected. Null when the picture is missing.
QIcon PictureIcon(const QString& name);

} // namespace okonh::ui
