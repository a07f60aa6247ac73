#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# Sets up, checks the house rules and runs every test: the formatting, wording and licence checks;
# a Release build with warnings as errors and its tests; the Debian packages built twice from
# debian/ and compared, with lintian, the AppStream and menu-entry checks, and the command-line
# package installed alone into a fresh Debian minbase (debootstrap; its tarball is kept in
# build/test-install for the next run); the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer; then a short run of each fuzzer.
# Every stage runs even when an earlier one fails; the end lists each stage's result and time,
# and the exit status is 1 when any failed.
#
# Environment: OKONH_JOBS (build and test jobs, default the number of cores), OKONH_FUZZ_SECONDS
# (default 20 a target).
set -euo pipefail
cd "$(dirname "$0")/.."
export OKONH_JOBS=${OKONH_JOBS:-$(nproc)}

names=()
results=()
seconds=()
print_summary() {
    [ ${#names[@]} -gt 0 ] || return 0
    echo "== Stages"
    local i
    for i in "${!names[@]}"; do
        printf '%-48s %-7s %6ss\n' "${names[$i]}" "${results[$i]}" "${seconds[$i]}"
    done
}
trap print_summary EXIT

# Runs one stage in a subshell with errexit in force and records how it went. Called as a plain
# command: in a condition bash would switch errexit off inside the stage too.
failed=0
stage() {
    local name=$1 start status=0
    shift
    echo "== $name"
    start=$(date +%s.%N)
    set +e
    (
        set -e
        "$@"
    )
    status=$?
    set -e
    names+=("$name")
    if [ $status -eq 0 ]; then results+=(ok); else results+=(FAILED); failed=1; fi
    seconds+=("$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')")
}
last_ok() { [ "${results[-1]}" = ok ]; }

run_suite() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DOKONH_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" --parallel "$OKONH_JOBS"
    (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$OKONH_JOBS" --timeout 300)
}
release_suite() {
    run_suite build/test-release -DCMAKE_BUILD_TYPE=Release
}
sanitizer_suite() {
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        run_suite build/test-sanitize -DCMAKE_BUILD_TYPE=Debug -DOKONH_SANITIZE=ON -DOKONH_BUILD_BENCHMARKS=OFF
}

stage "Set-up" scripts/setup.sh
last_ok || exit 1
stage "Format (clang-format-14, .clang-format)" scripts/check-format.sh
stage "Wording" scripts/check-wording.sh
stage "Licence lines (SPDX)" scripts/check-spdx.sh
stage "Release build, warnings as errors, tests" release_suite
stage "Debian packages built twice, lintian, AppStream" scripts/check-package.sh build/test-package
# Installing needs root (setup.sh has asked for it already) and the Debian archive.
if last_ok; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    stage "Command-line package alone in a fresh minbase" "${sudo[@]}" scripts/check-install.sh build/test-package/first build/test-install
fi
stage "AddressSanitizer and UndefinedBehaviorSanitizer" sanitizer_suite
stage "Fuzzing, a short fixed time for each target" scripts/fuzz.sh "${OKONH_FUZZ_SECONDS:-20}"
exit $failed
