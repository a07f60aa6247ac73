// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace okonh::ui {

// Gives every control of `window` that has no accessible name one taken from what a sighted
// user reads for it: the label that is its buddy, else its tooltip's first line, else its
// own caption. Screen readers then announce the same words the window shows.
void NameControls(QWidget* window);

} // namespace okonh::ui
