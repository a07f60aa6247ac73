// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace okonh::platform {

// Whether the left mouse button is down right now, as the window system last reported it,
// independent of any event being handled.
bool IsLeftButtonDown();

// Tests decide the answer through this; an empty function restores the system's answer.
using LeftButtonProbe = std::function<bool()>;
void SetLeftButtonProbe(LeftButtonProbe probe);

} // namespace okonh::platform
