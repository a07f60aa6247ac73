// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace okonh::ui {

// The light colours the windows were drawn for, whatever the desktop's scheme: their navy
// captions would nearly vanish on a dark background. Every text on it, the grey notes and a
// chosen row included, keeps a contrast of at least 4.5 : 1.
QPalette LightPalette();

// The grey of the notes (hints, counts, what is missing): 5.7 : 1 on white, 5.0 : 1 on the
// window colour.
QColor NoteGrey();

// Gives `window` the light palette, and the menus, lists and boxes it opens with it.
void UseLightPalette(QWidget* window);

} // namespace okonh::ui
