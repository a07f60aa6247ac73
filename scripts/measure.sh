#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# Measures okonh-gui against floors launched in the same run, so that a noisy machine does not
# decide: start-up from process launch to the first window painted (offscreen and under Xvfb),
# on both start paths (ZELVORA: the search window; without: the About window first), each run
# paired with a Qt Widgets window showing one label; what a history of 10 000 entries and an
# imported store of the published size add;
# peak resident memory; binary and package sizes; then the benchmark programs.
#
#   scripts/measure.sh [RUNS]        (default 21 runs; medians and spread over runs reported)
#
# Environment: OKONH_MEASURE_BUILD (Release build folder, default build/measure),
# OKONH_MEASURE_JOBS (build jobs, default all cores).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-21}
case $runs in '' | *[!0-9]* | 0) echo "measure.sh: RUNS must be a positive whole number" >&2; exit 2 ;; esac
build=${OKONH_MEASURE_BUILD:-build/measure}
. scripts/lib/xvfb.sh
me=measure.sh
require_tools Xvfb timeout cmake ninja

echo "== Release build in $build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOKONH_WERROR=ON -DOKONH_BUILD_TESTS=OFF \
    -DOKONH_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --parallel "${OKONH_MEASURE_JOBS:-$(nproc)}" >/dev/null
build=$(cd "$build" && pwd) # relative to the source folder or absolute, as given

work=$(mktemp -d "${TMPDIR:-/tmp}/okonh-measure.XXXXXX")
cleanup() {
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

# The floors and the probe are built with the program (bench/startup): the probe is a generic
# plugin that Qt loads into any of them; on the first paint of the watched window it prints the
# wall clock and the peak resident memory so far, and ends the process. No program is changed
# for the measurement.
gui="$build/app/okonh-gui"
bare="$build/bench/startup/okonh_floor_window"
label="$build/bench/startup/okonh_floor_label"
plugins="$build/bench/startup/plugins"
for file in "$gui" "$bare" "$label" "$plugins/generic/libokonh_probe.so"; do
    [ -e "$file" ] || { echo "measure.sh: $file was not built" >&2; exit 1; }
done

# Settings folders: none, and one holding a history of 10 000 entries. Data folders: none, and
# one holding an imported store of the published size (made up, sealed as an import leaves it).
mkdir -p "$work/config" "$work/history" "$work/data"
"$build/bench/okonh_cli_peer_tables" --scale 1 --list-items 24 --store "$work/store/okonh" \
    --tsv "$work/store.tsv" >/dev/null
awk 'BEGIN {
    printf "[frmMain]\r\nFormVersion=0\r\n[frmMain.txtKod_Items]\r\nCount=10000\r\n"
    for (i = 0; i < 10000; i++) printf "Item%d=%05d, %d\r\n", i, (i * 7919) % 100000, i % 97
}' >"$work/history/zvOKONH"

# One launch: prints "<microseconds to paint> <peak KiB> <processor microseconds>". The clock
# starts in this shell just before the fork, with no program of its own (date, time) in
# between. Processor time is what the process itself used up to its first paint: on a machine
# busy with other work the wall clock also counts the waits for a processor. The data folder is
# $data when set, else an empty one.
launch() {
    local platform=$1 watched=$2 config=$3
    shift 3
    local start out
    start=${EPOCHREALTIME/./}
    out=$(QT_QPA_PLATFORM="$platform" QT_PLUGIN_PATH="$plugins" QT_QPA_GENERIC_PLUGINS=okonhprobe \
        OKONH_PROBE_WINDOW="$watched" XDG_CONFIG_HOME="$config" XDG_DATA_HOME="${data:-$work/data}" LC_ALL=C.UTF-8 \
        exec timeout 30 "$@" 2>&1) || {
        echo "measure.sh: $* did not reach its first paint on $platform:" >&2
        echo "$out" >&2
        return 1
    }
    local painted peak cpu
    painted=$(sed -n 's/^painted //p' <<<"$out")
    peak=$(sed -n 's/^peak //p' <<<"$out")
    cpu=$(sed -n 's/^cpu //p' <<<"$out")
    [ -n "$painted" ] && [ -n "$peak" ] && [ -n "$cpu" ] || {
        echo "measure.sh: no paint seen from $*: $out" >&2
        return 1
    }
    echo "$((painted / 1000 - start)) $peak $((cpu / 1000))"
}

# Reads numbers, one a line; prints "median q1 q3 min max".
stats() {
    sort -g | awk '
        function at(p,   i, f) { i = 1 + (NR - 1) * p; f = int(i); return v[f] + (i - f) * (v[f + 1] - v[f]) }
        { v[NR] = $1 }
        END { v[NR + 1] = v[NR]; printf "%s %s %s %s %s\n", at(0.5), at(0.25), at(0.75), v[1], v[NR] }'
}
# "<median> (middle half <q1>-<q3>, all <min>-<max>)" with the given printf format.
spread() {
    stats | awk -v f="$1" '{ printf f " (middle half " f "-" f ", all " f "-" f ")", $1, $2, $3, $4, $5 }'
}
ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }
mib() { awk -v kib="$1" 'BEGIN { printf "%.1f", kib / 1024 }'; }
column() { cut -d' ' -f"$1" "$2"; }
# Run by run, the first file's figure over the second's.
ratios() { paste -d' ' <(column "$1" "$2") <(column "$1" "$3") | awk '{ printf "%.4f\n", $1 / $2 }'; }
differences() { paste -d' ' <(column "$1" "$2") <(column "$1" "$3") | awk '{ printf "%.1f\n", ($1 - $2) / 1000 }'; }

# Each program is paired with the floor launched just before it, so that a drift of the machine
# falls on both sides of a ratio; the two start paths alternate.
measure_platform() {
    local platform=$1 i f
    for f in bare label quick label2 about history store; do : >"$work/$f.$platform"; done
    # Warms the file cache for every program.
    launch "$platform" floor "$work/config" "$label" >/dev/null
    launch "$platform" frmMain "$work/config" "$gui" ZELVORA >/dev/null
    launch "$platform" frmAbout "$work/config" "$gui" >/dev/null
    for ((i = 0; i < runs; i++)); do
        launch "$platform" floor "$work/config" "$bare" >>"$work/bare.$platform"
        launch "$platform" floor "$work/config" "$label" >>"$work/label.$platform"
        launch "$platform" frmMain "$work/config" "$gui" ZELVORA >>"$work/quick.$platform"
        launch "$platform" frmMain "$work/history" "$gui" ZELVORA >>"$work/history.$platform"
        data="$work/store" launch "$platform" frmMain "$work/config" "$gui" ZELVORA >>"$work/store.$platform"
        launch "$platform" floor "$work/config" "$label" >>"$work/label2.$platform"
        launch "$platform" frmAbout "$work/config" "$gui" >>"$work/about.$platform"
    done
    local f l
    median_of() { column "$1" "$2" | stats | cut -d' ' -f1; }
    printf '%-9s load average %s\n' "$platform" "$(cut -d' ' -f1-3 /proc/loadavg)"
    l=$(cat "$work/label.$platform" "$work/label2.$platform" | cut -d' ' -f1 | stats | cut -d' ' -f1)
    printf '%-9s medians to first paint: floor %s ms, floor with a label %s ms, okonh-gui ZELVORA %s ms, okonh-gui with the About window %s ms\n' \
        "$platform" "$(ms "$(median_of 1 "$work/bare.$platform")")" "$(ms "$l")" \
        "$(ms "$(median_of 1 "$work/quick.$platform")")" "$(ms "$(median_of 1 "$work/about.$platform")")"
    # Column 1 is the wall clock, column 3 the processor time.
    for f in 1 3; do
        local what=wall
        [ "$f" = 1 ] || what=processor
        printf '%-9s %-9s ZELVORA / floor with a label, paired: %s (target 1.2)\n' "$platform" "$what" \
            "$(ratios "$f" "$work/quick.$platform" "$work/label.$platform" | spread %.2f)"
        printf '%-9s %-9s About window first / floor with a label, paired: %s (target 1.2)\n' "$platform" "$what" \
            "$(ratios "$f" "$work/about.$platform" "$work/label2.$platform" | spread %.2f)"
        printf '%-9s %-9s a history of 10 000 entries adds, paired: %s ms (target 10)\n' "$platform" "$what" \
            "$(differences "$f" "$work/history.$platform" "$work/quick.$platform" | spread %.1f)"
        printf '%-9s %-9s an imported store of the published size adds, paired: %s ms (target 1)\n' "$platform" "$what" \
            "$(differences "$f" "$work/store.$platform" "$work/quick.$platform" | spread %.1f)"
        printf '%-9s %-9s ZELVORA / empty floor, paired: %s\n' "$platform" "$what" \
            "$(ratios "$f" "$work/quick.$platform" "$work/bare.$platform" | spread %.2f)"
    done
    printf '%-9s peak resident memory: okonh-gui ZELVORA %s MiB, About window first %s MiB, floor %s MiB, floor with a label %s MiB\n' \
        "$platform" "$(mib "$(median_of 2 "$work/quick.$platform")")" "$(mib "$(median_of 2 "$work/about.$platform")")" \
        "$(mib "$(median_of 2 "$work/bare.$platform")")" "$(mib "$(median_of 2 "$work/label.$platform")")"
    printf '%-9s peak memory ZELVORA / empty floor, paired: %s (target 1.5)\n' \
        "$platform" "$(ratios 2 "$work/quick.$platform" "$work/bare.$platform" | spread %.2f)"
}

echo "== Start-up and memory, $runs paired runs"
measure_platform offscreen
start_xvfb 1280x1024x24
measure_platform xcb
stop_xvfb

echo "== Sizes"
for file in "$build/app/okonh-gui" "$build/cli/okonh"; do
    program=$(basename "$file")
    strip -o "$work/$program.stripped" "$file"
    printf '%-10s %8d bytes, %8d stripped\n' "$program" "$(stat -c %s "$file")" "$(stat -c %s "$work/$program.stripped")"
done
# The packages of the last scripts/check-package.sh run, if there was one.
for deb in build/test-package/first/*.deb build/package/first/*.deb; do
    [ -f "$deb" ] || continue
    printf '%-28s %8d bytes, %d KiB installed\n' "$(basename "$deb")" "$(stat -c %s "$deb")" \
        "$(dpkg-deb -f "$deb" Installed-Size)"
done

echo "== Command line: a column of 10 000 codes, the real program on the shipped tables"
# One per-code run reading the column, against one process run of the default form a code.
seq 10000 | awk '{ print ($1 % 10 == 0) ? "77777" : "21241" }' >"$work/column"
start=$(date +%s%N)
"$build/cli/okonh" --per-code - <"$work/column" >/dev/null || true
printf 'one run of --per-code over 10 000 lines: %d ms\n' $((($(date +%s%N) - start) / 1000000))
start=$(date +%s%N)
while IFS= read -r code; do "$build/cli/okonh" "$code" >/dev/null; done <"$work/column"
printf '10 000 runs of the default form:          %d ms\n' $((($(date +%s%N) - start) / 1000000))

echo "== Command line: one word found, the whole process, beside a code looked up"
# The search reads the Russian dictionary once a run; the code look-up never does.
for args in "--find птицеводство" "21241"; do
    total=0
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s%N)
        # shellcheck disable=SC2086 # the words are meant to be split
        "$build/cli/okonh" $args >/dev/null || true
        total=$((total + $(date +%s%N) - start))
    done
    awk -v a="$args" -v t="$total" -v n="$runs" 'BEGIN { printf "okonh %-22s %6.1f ms on average over %d runs\n", a, t / n / 1e6, n }'
done

echo "== Benchmarks"
while IFS= read -r bench; do
    echo "-- ${bench#"$build"/}"
    # The offscreen platform warns about every raise(); that says nothing about speed.
    QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" "$bench" --benchmark_min_time=0.2 2>&1 |
        grep -v '^This plugin does not support'
done < <(find "$build/bench" -type f -perm -u+x -name '*bench*' | sort)
