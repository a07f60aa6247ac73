// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QEvent>

namespace okonh::ui {

// Qt polishes a window before it first shows it: a window's controls are made then, so a window
// made at start-up and never opened costs the start nothing. The polish Qt asks every new widget
// for in the first turn of the event loop waits until then too. Returns true when `event` is
// that early request, which the window then swallows.
template <typename MakeControls>
bool MakeControlsOnPolish(const QEvent* event, bool& made, MakeControls&& makeControls) {
    if (made)
        return false;
    if (event->type() == QEvent::PolishRequest)
        return true;
    if (event->type() == QEvent::Polish) {
        made = true;
        makeControls();
    }
    return false;
}

} // namespace okonh::ui
