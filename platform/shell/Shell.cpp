// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "shell/Shell.h"

#include <QDesktopServices>
#include <utility>

namespace okonh::platform {

namespace {

ShellHook& Hook() {
    static ShellHook hook;
    return hook;
}

} // namespace

void ShellOpen(const QUrl& url) {
    if (Hook()) {
        Hook()(url);
        return;
    }
    // openUrl starts the handler detached (xdg-open) and does not wait for it.
    QDesktopServices::openUrl(url);
}

void SetShellHook(ShellHook hook) {
    Hook() = std::move(hook);
}

} // namespace okonh::platform
