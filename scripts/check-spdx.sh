#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# Checks that every file of the project (tracked, or new and not ignored) states its licence the
# REUSE way: SPDX-FileCopyrightText and SPDX-License-Identifier lines near its top, else a
# <file>.license beside it, else a Files pattern of .reuse/dep5 (for files that cannot hold a
# comment). LICENSE itself is exempt.
set -euo pipefail
cd "$(dirname "$0")/.."

head_lines=20
dep5=.reuse/dep5

# The Files patterns of dep5, where * also matches a slash.
patterns=()
if [ -f "$dep5" ]; then
    while IFS= read -r pattern; do patterns+=("$pattern"); done < <(
        awk '/^Files:/ { files = 1; sub(/^Files:/, ""); for (i = 1; i <= NF; i++) print $i; next }
             files && /^[ \t]/ { for (i = 1; i <= NF; i++) print $i; next }
             { files = 0 }' "$dep5")
fi
covered_by_dep5() {
    local p
    for p in "${patterns[@]}"; do
        # shellcheck disable=SC2053 # a pattern on purpose
        [[ $1 == $p ]] && return 0
    done
    return 1
}
has_tags() {
    head -n "$head_lines" "$1" | grep -q 'SPDX-FileCopyrightText: ' &&
        head -n "$head_lines" "$1" | grep -q 'SPDX-License-Identifier: '
}

failed=0
used=()
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue # removed, not yet committed
    case $file in LICENSE | "$dep5") continue ;; esac
    if [[ $file == *.license ]]; then
        [ -e "${file%.license}" ] || { echo "$file:1: licence file of a file that is not there"; failed=1; }
        has_tags "$file" || { echo "$file:1: no SPDX-FileCopyrightText and SPDX-License-Identifier lines"; failed=1; }
        continue
    fi
    [ -e "$file.license" ] && continue
    if covered_by_dep5 "$file"; then
        used+=("$file")
        continue
    fi
    if ! has_tags "$file"; then
        echo "$file:1: no SPDX-FileCopyrightText and SPDX-License-Identifier lines in the first $head_lines lines"
        failed=1
    fi
done < <(git ls-files -z --cached --others --exclude-standard)

# A pattern that covers nothing is a leftover that could later hide a file.
for p in "${patterns[@]}"; do
    hit=0
    for f in "${used[@]}"; do
        # shellcheck disable=SC2053
        [[ $f == $p ]] && { hit=1; break; }
    done
    [ $hit -eq 1 ] || { echo "$dep5: the pattern $p covers no file"; failed=1; }
done

if [ $failed -ne 0 ]; then
    echo "check-spdx.sh: the files above state no licence; add the two SPDX lines in the file's comment syntax" >&2
    exit 1
fi
echo "check-spdx.sh: every file states its licence"
