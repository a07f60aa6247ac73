// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QString>

namespace okonh::ui {

// An icon from one of the program's pictures, rendered at build time at `size` pixels
// (":/pictures/<name>.png") and at twice that for screens of higher density
// (":/pictures/<name>-2x.png"); the same picture when selected. Nothing is read until the icon
// is first painted. Null when the picture is missing.
QIcon PictureIcon(const QString& name, int size);

} // namespace okonh::ui
