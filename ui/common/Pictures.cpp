// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/Pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>

namespace okonh::ui {

QPixmap LoadPicture(const QString& name, bool dense) {
    const QString base = QStringLiteral(":/pictures/") + name +
                         (dense ? QStringLiteral("-2x") : QString()) + QLatin1Char('.');
    // Opaque pictures are kept as BMP, the others as PNG.
    const bool bmp = QFile::exists(base + QLatin1String("bmp"));
    QImageReader reader(base + QLatin1String(bmp ? "bmp" : "png"), bmp ? "bmp" : "png");
    // Otherwise the reader loads every image format plugin (the SVG one with the SVG library)
    // to ask whether it would rather read the file, even when the format is given.
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon PictureIcon(const QString& name) {
    const QPixmap normal = LoadPicture(name, false);
    // As QIcon::addFile takes a file's "@2x" twin: only where a screen is dense enough to use it.
    const QPixmap dense = qApp->devicePixelRatio() > 1.0 ? LoadPicture(name, true) : QPixmap();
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
