// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QUrl>
#include <functional>

namespace okonh::platform {

// Hands an address to the desktop shell (browser, mail client) and returns at once. Whether
// the shell could open it is not reported: a link that fails does nothing.
void ShellOpen(const QUrl& url);

// Tests capture the requests through this instead of starting a browser: while a hook is set,
// ShellOpen passes the address to it and opens nothing.
using ShellHook = std::function<void(const QUrl& url)>;
void SetShellHook(ShellHook hook);

} // namespace okonh::platform
