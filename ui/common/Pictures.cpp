// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/Pictures.h"

#include "common/PixelFile.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QResource>

namespace okonh::ui {

QImage LoadImage(const QString& name, bool dense) {
    const QResource resource(QStringLiteral(":/pictures/%1%2.pixels")
                                 .arg(name, dense ? QStringLiteral("-2x") : QString()));
    if (!resource.isValid())
        return {};
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return PixelFileView(reinterpret_cast<const char*>(resource.data()), resource.size());
    return FromPixelFile(resource.uncompressedData());
}

QPixmap LoadPicture(const QString& name, bool dense) {
    return QPixmap::fromImage(LoadImage(name, dense));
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
