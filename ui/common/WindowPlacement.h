// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>

class QWidget;

namespace okonh::ui {

// At a window's first showing: keeps its outer size at `outer` where the frame is already
// known (the client shrinks by it), and centres it on its screen.
void PlaceAtFirstShow(QWidget* window, QSize outer);

} // namespace okonh::ui
