// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QString>

namespace okonh::ui {

// An icon drawn from one of the program's vector pictures (":/pictures/<name>"), at `size`
// pixels or whatever the screen asks for; the same picture when selected.
// Null when the picture is missing.
QIcon SvgIcon(const QString& name, int size);

} // namespace okonh::ui
