// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace okonh::ui {

// Top-left corner of a box of `outer` size centred on `area`; integer division rounds toward
// zero, so a box one pixel wider than the area keeps the area's left edge.
QPoint CentredOver(const QRect& area, const QSize& outer);

// A window's outer rectangle from its client rectangle and its frame.
QRect OuterRect(const QRect& client, const QMargins& frame);

// A window's outer rectangle as the window system has it: the frame Qt reports where it is
// known, the client area alone where it has none.
QRect OuterGeometry(const QWidget* window);

// At a window's first showing: keeps its outer size at `outer` where the frame is already
// known (the client shrinks by it), and centres the whole frame on its screen.
void PlaceAtFirstShow(QWidget* window, QSize outer);

// At a window of fixed client size's first showing: centres its whole frame on its screen.
void CentreAtFirstShow(QWidget* window);

} // namespace okonh::ui
