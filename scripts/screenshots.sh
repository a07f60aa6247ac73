#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# Starts okonh-gui under Xvfb, drives it through each window and saves a PNG of each.
#
#   scripts/screenshots.sh [FOLDER]       (default docs/screenshots)
#
# Environment: OKONH_SCREENSHOTS_BUILD (build folder, default build/screenshots; built when
# okonh-gui is missing there).
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/lib/xvfb.sh
me=screenshots.sh
out=${1:-docs/screenshots}
require_tools Xvfb xdotool import
find_gui "${OKONH_SCREENSHOTS_BUILD:-build/screenshots}"
mkdir -p "$out"

work=$(mktemp -d "${TMPDIR:-/tmp}/okonh-screenshots.XXXXXX")
app_pid=
cleanup() {
    [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb 1024x768x24
use_fresh_folders

start() {
    "$gui" "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
}
stop() {
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}
# The window of our program with this exact title, once it is shown.
window() {
    local id
    for ((i = 0; i < 100; i++)); do
        # Compared here: xdotool's pattern matching does not take Cyrillic reliably.
        for id in $(xdotool search --onlyvisible --pid "$app_pid" --name '' 2>/dev/null); do
            [ "$(xdotool getwindowname "$id")" = "$1" ] && { echo "$id"; return 0; }
        done
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "screenshots.sh: no window \"$1\" appeared; the program said:" >&2
    cat "$work/app.log" >&2
    return 1
}
shot() {
    sleep 0.5 # lets the last paint reach the screen
    import -window "$1" "$out/$2.png"
    echo "$out/$2.png"
}

# The About window doubles as the start-up screen.
start
shot "$(window 'О программе')" about
stop

# Without a window manager the last window shown covers the search window and keeps the keyboard;
# give both back first.
click_main() {
    xdotool windowraise "$main"
    xdotool windowfocus --sync "$main"
    xdotool mousemove --window "$main" "$1" "$2" click 1
}
# The tree button opens its menu of two views: Down picks the first, Up the last. The menu takes
# keys only while no other window of the program has been shown, so each view gets its own run.
open_tree() {
    click_main 363 67
    sleep 0.3
    xdotool key "$1" Return
    tree=$(window 'Дерево отраслей')
}

start ZELVORA
main=$(window Quorvin)
xdotool windowfocus --sync "$main"
xdotool type --delay 20 '21241, 1'
xdotool key Return
shot "$main" search
open_tree Down
shot "$tree" tree-by-codes
stop

start ZELVORA
main=$(window Quorvin)
open_tree Up
shot "$tree" tree-by-names
click_main 363 32
shot "$(window 'Информация об ОКОНХ')" information
stop

# A code the tables lack: the answer fields stay empty and say so in grey.
start ZELVORA
main=$(window Quorvin)
xdotool windowfocus --sync "$main"
xdotool type --delay 20 '71260'
xdotool key Return
shot "$main" search-missing
stop

# The tree's find bar with a word typed: the tree is cut down to what holds it.
start ZELVORA
main=$(window Quorvin)
open_tree Down
xdotool windowfocus --sync "$tree"
xdotool key ctrl+f
sleep 0.3
# The first key reads the Russian dictionary; xdotool's remapped keys are lost meanwhile.
xdotool type --delay 40 'п'
sleep 1
xdotool type --delay 40 'тицеводство'
shot "$tree" tree-find
stop
