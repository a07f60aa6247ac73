#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# Builds the Debian package from a configured and built Release folder and checks it with
# lintian; any error or warning fails (the informational notes are shown, not counted).
#
#   scripts/check-package.sh [BUILD_FOLDER]      (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
command -v lintian >/dev/null || { echo "check-package.sh: lintian is missing (scripts/setup.sh installs it)" >&2; exit 1; }
[ -f "$build/CPackConfig.cmake" ] || { echo "check-package.sh: $build is not a configured build folder" >&2; exit 1; }

rm -f "$build"/okonh_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/okonh_*.deb)
[ -f "${debs[0]}" ] || { echo "check-package.sh: cpack made no package in $build" >&2; exit 1; }

# lintian warns that it runs as root on machines where the tests do; that says nothing of the package.
report=$(lintian --info --display-info --fail-on none "${debs[@]}" 2> >(grep -v 'running with root privileges' >&2))
[ -z "$report" ] || echo "$report"
if grep -q '^[EW]: ' <<<"$report"; then
    echo "check-package.sh: lintian reports the errors or warnings above on ${debs[*]}" >&2
    exit 1
fi
echo "check-package.sh: lintian passes ${debs[*]}"
