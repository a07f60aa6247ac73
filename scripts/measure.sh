#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# Measures okonh-gui against a floor built in the same run, so that a noisy machine does not
# decide: start-up from process launch to the search window painted (offscreen and under Xvfb)
# and peak resident memory, each as a ratio to a bare Qt Widgets window program; binary and
# package sizes; then the benchmark programs.
#
#   scripts/measure.sh [RUNS]        (default 11 runs a figure; medians are reported)
#
# Environment: OKONH_MEASURE_BUILD (Release build folder, default build/measure).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-11}
case $runs in '' | *[!0-9]* | 0) echo "measure.sh: RUNS must be a positive whole number" >&2; exit 2 ;; esac
build=${OKONH_MEASURE_BUILD:-build/measure}
for tool in Xvfb /usr/bin/time cmake ninja; do
    command -v "$tool" >/dev/null || { echo "measure.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

echo "== Release build in $build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOKONH_WERROR=ON -DOKONH_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" >/dev/null
build=$(cd "$build" && pwd) # relative to the source folder or absolute, as given

work=$(mktemp -d "${TMPDIR:-/tmp}/okonh-measure.XXXXXX")
xvfb_pid=
cleanup() {
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The floor, and a probe that Qt loads into either program as a generic plugin: on the first
# paint of the watched window it prints the wall clock and ends the process. Neither program
# is changed for the measurement.
mkdir -p "$work/src"
cat >"$work/src/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(okonh_floor LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_AUTOMOC ON)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(floor floor.cpp)
target_link_libraries(floor PRIVATE Qt6::Widgets)
add_library(okonhprobe MODULE probe.cpp)
target_link_libraries(okonhprobe PRIVATE Qt6::Widgets)
set_target_properties(okonhprobe PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins/generic)
EOF
cat >"$work/src/floor.cpp" <<'EOF'
#include <QApplication>
#include <QLabel>
#include <QWidget>

// With an argument the window shows it as a label, so that the fonts are loaded too.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("floor"));
    window.setWindowTitle(QStringLiteral("floor"));
    window.resize(480, 320);
    if (argc > 1)
        (new QLabel(QString::fromLocal8Bit(argv[1]), &window))->move(10, 10);
    window.show();
    return app.exec();
}
EOF
cat >"$work/src/probe.cpp" <<'EOF'
#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <unistd.h>

class Probe : public QObject {
public:
    explicit Probe(QByteArray watched) : m_watched(std::move(watched)) {}

    bool eventFilter(QObject* object, QEvent* event) override {
        if (!m_seen && event->type() == QEvent::Paint && object->isWidgetType() &&
            static_cast<QWidget*>(object)->isWindow() &&
            (object->objectName().toUtf8() == m_watched || m_watched == object->metaObject()->className())) {
            m_seen = true;
            // Children are painted in the same pass; the next turn of the loop comes after it.
            QTimer::singleShot(0, [] {
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                std::printf("painted %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                _exit(0);
            });
        }
        return false;
    }

private:
    QByteArray m_watched;
    bool m_seen = false;
};

class ProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")
public:
    QObject* create(const QString&, const QString&) override {
        auto* probe = new Probe(qgetenv("OKONH_PROBE_WINDOW"));
        QCoreApplication::instance()->installEventFilter(probe);
        return probe;
    }
};

#include "probe.moc"
EOF
echo '{ "Keys": [ "okonhprobe" ] }' >"$work/src/probe.json"
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/build" >/dev/null

gui="$build/app/okonh-gui"
floor="$work/build/floor"
mkdir -p "$work/config"

# One launch: prints "<milliseconds to paint> <peak KiB>".
launch() {
    local platform=$1 watched=$2
    shift 2
    local start out
    start=$(date +%s%N)
    out=$(env QT_QPA_PLATFORM="$platform" QT_PLUGIN_PATH="$work/build/plugins" QT_QPA_GENERIC_PLUGINS=okonhprobe \
        OKONH_PROBE_WINDOW="$watched" XDG_CONFIG_HOME="$work/config" LC_ALL=C.UTF-8 \
        /usr/bin/time -f 'peak %M' timeout 30 "$@" 2>&1) || {
        echo "measure.sh: $* did not reach its first paint on $platform:" >&2
        echo "$out" >&2
        return 1
    }
    local painted peak
    painted=$(sed -n 's/^painted //p' <<<"$out")
    peak=$(sed -n 's/^peak //p' <<<"$out")
    [ -n "$painted" ] && [ -n "$peak" ] || { echo "measure.sh: no paint seen from $*: $out" >&2; return 1; }
    echo "$(((painted - start) / 1000)) $peak"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }
mib() { awk -v kib="$1" 'BEGIN { printf "%.1f", kib / 1024 }'; }

# Alternating the two programs spreads any drift of the machine over both.
measure_platform() {
    local platform=$1 i
    : >"$work/gui.$platform"
    : >"$work/floor.$platform"
    : >"$work/label.$platform"
    launch "$platform" floor "$floor" >/dev/null # warms the file cache for both
    launch "$platform" TfrmMain "$gui" ZELVORA >/dev/null
    for ((i = 0; i < runs; i++)); do
        launch "$platform" floor "$floor" >>"$work/floor.$platform"
        launch "$platform" TfrmMain "$gui" ZELVORA >>"$work/gui.$platform"
        launch "$platform" floor "$floor" "Код или список кодов" >>"$work/label.$platform"
    done
    local gt ft lt gm fm lm
    gt=$(cut -d' ' -f1 "$work/gui.$platform" | median)
    ft=$(cut -d' ' -f1 "$work/floor.$platform" | median)
    lt=$(cut -d' ' -f1 "$work/label.$platform" | median)
    gm=$(cut -d' ' -f2 "$work/gui.$platform" | median)
    fm=$(cut -d' ' -f2 "$work/floor.$platform" | median)
    lm=$(cut -d' ' -f2 "$work/label.$platform" | median)
    printf '%-9s start-up to painted: okonh-gui %s ms, floor %s ms, ratio %s (target 1.5)\n' \
        "$platform" "$(ms "$gt")" "$(ms "$ft")" "$(ratio "$gt" "$ft")"
    printf '%-9s peak resident memory: okonh-gui %s MiB, floor %s MiB, ratio %s (target 1.5)\n' \
        "$platform" "$(mib "$gm")" "$(mib "$fm")" "$(ratio "$gm" "$fm")"
    # Not a target: how much of the gap is the font set-up any window with text pays.
    printf '%-9s floor with one label: %s ms, %s MiB; okonh-gui against it: %s and %s\n' \
        "$platform" "$(ms "$lt")" "$(mib "$lm")" "$(ratio "$gt" "$lt")" "$(ratio "$gm" "$lm")"
}

echo "== Start-up and memory, medians of $runs runs each"
measure_platform offscreen
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "measure.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
measure_platform xcb
kill "$xvfb_pid" 2>/dev/null || true
xvfb_pid=

echo "== Sizes"
for file in "$build/app/okonh-gui" "$build/cli/okonh"; do
    program=$(basename "$file")
    strip -o "$work/$program.stripped" "$file"
    printf '%-10s %8d bytes, %8d stripped\n' "$program" "$(stat -c %s "$file")" "$(stat -c %s "$work/$program.stripped")"
done
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/okonh_*.deb)
printf '%-10s %8d bytes, %d KiB installed\n' "$(basename "$deb")" "$(stat -c %s "$deb")" \
    "$(dpkg-deb -f "$deb" Installed-Size)"

echo "== Command line: a column of 10 000 codes, the real program on the shipped tables"
# One per-code run reading the column, against one process run of the default form a code.
seq 10000 | awk '{ print ($1 % 10 == 0) ? "77777" : "21241" }' >"$work/column"
start=$(date +%s%N)
"$build/cli/okonh" --per-code - <"$work/column" >/dev/null || true
printf 'one run of --per-code over 10 000 lines: %d ms\n' $((($(date +%s%N) - start) / 1000000))
start=$(date +%s%N)
while IFS= read -r code; do "$build/cli/okonh" "$code" >/dev/null; done <"$work/column"
printf '10 000 runs of the default form:          %d ms\n' $((($(date +%s%N) - start) / 1000000))

echo "== Benchmarks"
while IFS= read -r bench; do
    echo "-- ${bench#"$build"/}"
    # The offscreen platform warns about every raise(); that says nothing about speed.
    QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" "$bench" --benchmark_min_time=0.2 2>&1 |
        grep -v '^This plugin does not support'
done < <(find "$build/bench" -type f -perm -u+x -name '*bench*' | sort)
