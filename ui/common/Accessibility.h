// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>

class QString;
class QWidget;

namespace okonh::ui {

// Gives every control of `window` that has no accessible name one taken from what a sighted
// user reads for it: the label that is its buddy, else its tooltip's first line, else its
// own caption. A plain label is left to Qt, which reads its text as it changes. Screen readers
// then announce the same words the window shows.
void NameControls(QWidget* window);

// Gives `control` the accessible role `role` in place of the one Qt derives from its class: to
// Qt a plain window is a filler and a panel a frame. A control whose class has an invokable
// Activate() answers a screen reader's press action with it. Set before anything asks for the
// control's accessible interface, which Qt keeps once made.
void SetAccessibleRole(QWidget* control, QAccessible::Role role);

// Says the keys that do what `control` does, in its accessible description: its tooltip stays
// as it is, and a screen reader reads the keys after its name.
void SetShortcutDescription(QWidget* control, const QString& keys);

} // namespace okonh::ui
