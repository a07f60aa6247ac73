// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/Pictures.h"

#include <QFile>

namespace okonh::ui {

QIcon PictureIcon(const QString& name, int size) {
    const QString path = QStringLiteral(":/pictures/%1.png").arg(name);
    const QString dense = QStringLiteral(":/pictures/%1-2x.png").arg(name);
    if (!QFile::exists(path))
        return {};
    // Given their sizes, the files are read only when a size is first painted.
    QIcon icon;
    // The style would otherwise tint a selected item's picture.
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Selected}) {
        icon.addFile(path, QSize(size, size), mode);
        icon.addFile(dense, QSize(2 * size, 2 * size), mode);
    }
    return icon;
}

} // namespace okonh::ui
