// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/Pictures.h"

#include <QImageReader>
#include <QPixmap>

namespace okonh::ui {

QPixmap LoadPicture(const QString& name, bool dense) {
    QImageReader reader(
        QStringLiteral(":/pictures/%1%2.png").arg(name, dense ? QStringLiteral("-2x") : QString()),
        "png");
    // Otherwise the reader loads every image format plugin (the SVG one with the SVG library)
    // to ask whether it would rather read the file, even when the format is given.
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon PictureIcon(const QString& name) {
    const QPixmap normal = LoadPicture(name, false);
    const QPixmap dense = LoadPicture(name, true);
    if (normal.isNull())
        return {};
    QIcon icon;
    // The style would otherwise tint a selected item's picture.
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Selected}) {
        icon.addPixmap(normal, mode);
        if (!dense.isNull())
            icon.addPixmap(dense, mode);
    }
    return icon;
}

} // namespace okonh::ui
