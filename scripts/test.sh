#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# Sets up, builds and runs every test: a Release build with warnings as errors, then the same
# suite under AddressSanitizer and UndefinedBehaviorSanitizer, then a short run of each fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

run_suite() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DOKONH_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" --parallel "$jobs"
    (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" --timeout 300)
}

echo "== Release build, warnings as errors"
run_suite build/test-release -DCMAKE_BUILD_TYPE=Release
echo "== AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite build/test-sanitize -DCMAKE_BUILD_TYPE=Debug -DOKONH_SANITIZE=ON -DOKONH_BUILD_BENCHMARKS=OFF
echo "== Fuzzing, a short fixed time for each target"
scripts/fuzz.sh "${OKONH_FUZZ_SECONDS:-20}"
