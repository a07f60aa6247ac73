# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# Sourced by the scripts that drive okonh-gui on a real X display. They set `me` (their name in
# messages) and `work` (a temporary folder of theirs), and kill "$xvfb_pid" in their clean-up.

xvfb_pid=

# Fails, naming the first of the tools that is missing.
require_tools() {
    local tool
    for tool; do
        command -v "$tool" >/dev/null || { echo "$me: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
    done
}

# Sets `gui` to the okonh-gui of the build folder $1, built in Release there when missing.
find_gui() {
    gui="$1/app/okonh-gui"
    if [ ! -x "$gui" ]; then
        cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOKONH_BUILD_TESTS=OFF -DOKONH_BUILD_BENCHMARKS=OFF >/dev/null
        cmake --build "$1" --parallel "$(nproc)" --target okonh-gui >/dev/null
    fi
}

# Starts an X server of screen $1 (WIDTHxHEIGHTxDEPTH) on a display it finds free, and exports
# DISPLAY for it; its log is $work/xvfb.log.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    local i
    for ((i = 0; i < 100; i++)); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "$me: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
}

stop_xvfb() {
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
}

# Fresh settings and data folders under $work: a run must neither show nor change anyone's
# history or imported tables.
use_fresh_folders() {
    export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=xcb \
        LC_ALL=C.UTF-8 LANG=C.UTF-8
}
