#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# Sets up, builds in Release and starts the program; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DOKONH_BUILD_TESTS=OFF \
    -DOKONH_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/release --parallel
if [ -x build/release/app/okonh-gui ]; then
    exec build/release/app/okonh-gui "$@"
fi
exec build/release/cli/okonh "${@:---help}"
