#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# Checks every C++ file of the project against the root .clang-format with the pinned
# clang-format, naming each place that differs. Fix with: scripts/check-format.sh --fix
set -euo pipefail
cd "$(dirname "$0")/.."

tool=clang-format-14
command -v "$tool" >/dev/null || { echo "check-format.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
# Tracked files and new ones not yet added (but not those .gitignore leaves out).
files=()
while IFS= read -r -d '' f; do
    [ -f "$f" ] && files+=("$f")
done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp' '*.cc')
[ ${#files[@]} -gt 0 ] || { echo "check-format.sh: no C++ files found" >&2; exit 1; }

if [ "${1:-}" = --fix ]; then
    "$tool" -i --style=file "${files[@]}"
    exit 0
fi
# Each difference is reported as file:line:column.
if ! "$tool" --dry-run --Werror --style=file "${files[@]}"; then
    echo "check-format.sh: the files above differ from .clang-format; scripts/check-format.sh --fix formats them" >&2
    exit 1
fi
echo "check-format.sh: ${#files[@]} C++ files match .clang-format"
