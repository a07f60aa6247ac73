#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# Starts okonh-gui as a screen reader's user has it: a real X display (Xvfb), a window manager
# (openbox) and the AT-SPI accessibility bus, and reads its windows over AT-SPI while the
# keyboard alone drives it (scripts/accessibility-check.py). Saves two screenshots.
#
#   scripts/accessibility-check.sh [FOLDER]     (default docs/screenshots)
#
# Environment: OKONH_SCREENSHOTS_BUILD (build folder, default build/screenshots; built when
# okonh-gui is missing there).
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/lib/xvfb.sh
me=accessibility-check.sh
out=$(realpath -m "${1:-docs/screenshots}")
require_tools Xvfb xdotool import openbox dbus-run-session /usr/libexec/at-spi-bus-launcher
find_gui "${OKONH_SCREENSHOTS_BUILD:-build/screenshots}"
mkdir -p "$out"

work=$(mktemp -d "${TMPDIR:-/tmp}/okonh-accessibility.XXXXXX")
cleanup() {
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb 1024x768x24
use_fresh_folders
# Qt's bridge to AT-SPI switched on, as a running screen reader switches it on.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# One session bus for the run, with its own AT-SPI bus and window manager; the program is
# started twice, once past the About window and once with it.
dbus-run-session -- bash -c '
    set -u
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$0/bus.log" 2>&1 &
    bus=$!
    openbox >"$0/openbox.log" 2>&1 &
    wm=$!
    sleep 1
    status=0
    for run in main about; do
        if [ "$run" = main ]; then "$1" ZELVORA >"$0/app.log" 2>&1 & else "$1" >"$0/app.log" 2>&1 & fi
        app=$!
        sleep 1
        /usr/bin/python3 scripts/accessibility-check.py "$run" "$2" || status=1
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
    done
    kill "$wm" "$bus" 2>/dev/null || true
    exit "$status"
' "$work" "$gui" "$out" 2>&1 | grep -v "Failed to set fd limit"
exit "${PIPESTATUS[0]}"
