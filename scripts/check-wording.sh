#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# Fails when a file of the project (tracked, or new and not ignored), or a file's name, refers
# to the design document the program was built from instead of saying what the code does. The
# patterns are written so that this file does not match them itself; nothing is exempt.
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8

patterns=(
    '\bspe[c]s?\b'
    'spe[c]ification'
    '\bpar[t]s? [0-9]'
    'requiremen[t]'
    'спецификаци(я|и|ю|ей)'
    'техническ(ое|ого|ому|им|ом) задани(е|я|ю|ем|и)'
)
args=()
for p in "${patterns[@]}"; do args+=(-e "$p"); done

failed=0
# Contents: file:line:text for every hit. Status 1 means no hit; anything above it is a fault.
status=0
git grep --untracked -n -I -i -E "${args[@]}" || status=$?
case $status in 0) failed=1 ;; 1) ;; *) echo "check-wording.sh: git grep failed" >&2; exit 2 ;; esac
# Names.
status=0
names=$(git ls-files --cached --others --exclude-standard | grep -i -E "${args[@]}") || status=$?
case $status in 0) failed=1; sed 's/$/: the file name/' <<<"$names" ;; 1) ;; *) echo "check-wording.sh: grep failed" >&2; exit 2 ;; esac
if [ $failed -ne 0 ]; then
    echo "check-wording.sh: the lines above name the design document; say what the code does instead" >&2
    exit 1
fi
echo "check-wording.sh: no file names the design document"
