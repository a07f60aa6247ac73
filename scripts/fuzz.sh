#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer and
# runs each for a fixed time. Any crash, hang, sanitizer report or leak fails the run, and the
# input that caused it is kept in the build folder for a regression test.
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
#
# Environment: OKONH_FUZZ_BUILD (build folder, default build/fuzz), OKONH_FUZZ_JOBS (targets run
# at once, default the number of cores), OKONH_FUZZ_MAX_LEN (default 4096).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
shift || true
all=(find_by_codes encoding data_check code_index ini_file published_text names_list delimited dbf html
    user_tables key_reader word_search xlsx ods docx rtf xls doc pdf)
if [ $# -gt 0 ]; then targets=("$@"); else targets=("${all[@]}"); fi
build=${OKONH_FUZZ_BUILD:-build/fuzz}
jobs=${OKONH_FUZZ_JOBS:-$(nproc)}
max_len=${OKONH_FUZZ_MAX_LEN:-4096}

case $seconds in '' | *[!0-9]*) echo "fuzz.sh: seconds must be a whole number, not '$seconds'" >&2; exit 2 ;; esac
for t in "${targets[@]}"; do
    [ -d "fuzz/corpus/$t" ] || { echo "fuzz.sh: unknown target '$t' (known: ${all[*]})" >&2; exit 2; }
done
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is missing (scripts/setup.sh installs it)" >&2; exit 1; }

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOKONH_WERROR=ON -DOKONH_SANITIZE=ON -DOKONH_BUILD_FUZZERS=ON -DOKONH_BUILD_GUI=OFF \
    -DOKONH_BUILD_TESTS=OFF -DOKONH_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --parallel "${OKONH_JOBS:-$(nproc)}" --target "${targets[@]/%/_fuzzer}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan-suppressions.txt
export LC_ALL=C.UTF-8 LANG=C.UTF-8

# The corpus a run grows stays in the build folder; the committed seeds are only read.
run_one() {
    local t=$1 work="$build/fuzz-runs/$1" len=$max_len
    # A compound file (XLS, DOC) is a few kilobytes before it holds a record; a Word file as
    # LibreOffice saves it, with its paragraph properties, some 14.
    case $t in xls) [ "$len" -ge 8192 ] || len=8192 ;; doc) [ "$len" -ge 16384 ] || len=16384 ;; esac
    mkdir -p "$work/corpus" "$work/found"
    "$build/fuzz/${t}_fuzzer" -max_total_time="$seconds" -max_len="$len" -timeout=10 \
        -rss_limit_mb=2048 -detect_leaks=1 -print_final_stats=1 \
        -artifact_prefix="$work/found/" "$work/corpus" "fuzz/corpus/$t" >"$work/log" 2>&1
}

pids=()
names=()
failed=()
for t in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
    echo "== fuzzing $t for ${seconds}s"
    run_one "$t" &
    pids+=($!)
    names+=("$t")
done
for i in "${!pids[@]}"; do
    t=${names[$i]}
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-runs/$t/log")
        echo "   $t: ${runs:-?} inputs, no fault"
    else
        failed+=("$t")
        echo "   $t: FAILED; the last lines of $build/fuzz-runs/$t/log:" >&2
        tail -n 30 "$build/fuzz-runs/$t/log" >&2
        ls "$build/fuzz-runs/$t/found/" >&2 || true
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz.sh: faults found in: ${failed[*]}; the inputs are in $build/fuzz-runs/<target>/found/" >&2
    exit 1
fi
