// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/Pictures.h"

#include <QFile>

namespace okonh::ui {

QIcon SvgIcon(const QString& name, int size) {
    const QString path = QStringLiteral(":/pictures/") + name;
    if (!QFile::exists(path))
        return {};
    // The vector icon engine draws at the size and density asked for, when first painted,
    // so start-up renders nothing and high-density screens get a sharp picture.
    QIcon icon;
    icon.addFile(path, QSize(size, size), QIcon::Normal);
    // The style would otherwise tint a selected item's picture.
    icon.addFile(path, QSize(size, size), QIcon::Selected);
    return icon;
}

} // namespace okonh::ui
