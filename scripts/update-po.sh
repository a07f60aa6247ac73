#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# Extracts the messages marked in the sources (Msg, NMsg, MsgIn, NMsgIn, OKONH_N_) into po/okonh.pot and
# merges them into po/ru.po, where new ones wait for their translation (the build refuses a
# catalogue with one missing). With --check: changes nothing, and fails when a marked message
# has no Russian translation in po/ru.po, or a reader's or a usage error's text is not marked.
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8

sources=$(git ls-files --cached --others --exclude-standard -- 'core/*.cpp' 'core/*.h' 'cli/*.cpp' 'cli/*.h' | sort)
extract() {
    # shellcheck disable=SC2086
    xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=Msg --keyword=NMsg:1,2 \
        --keyword=MsgIn:2 --keyword=NMsgIn:2,3 --keyword=OKONH_N_ --flag=Msg:1:c-format \
        --flag=NMsg:1:c-format --flag=NMsg:2:c-format --flag=MsgIn:2:c-format \
        --flag=NMsgIn:2:c-format --flag=NMsgIn:3:c-format --flag=OKONH_N_:1:c-format --add-location=file --sort-by-file --no-wrap --package-name=okonh \
        -o "$1" $sources
}

if [ "${1:-}" = "--check" ]; then
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    extract "$tmp/okonh.pot"
    if ! msgcmp po/ru.po "$tmp/okonh.pot" 2>"$tmp/missing"; then
        grep -v 'warning: this message is not used' "$tmp/missing" >&2 || true
        echo "update-po.sh: messages above have no Russian translation; run scripts/update-po.sh and translate them in po/ru.po" >&2
        exit 1
    fi
    # A reason thrown or reported as a bare literal would reach the windows in English.
    if git grep -n -E '(ReadError|runtime_error|UsageError\(err,) ?\(?"|(problem|fail)\("' -- 'core/*.cpp' 'cli/*.cpp' >&2; then
        echo "update-po.sh: the messages above are not marked; write them with Msg(...)" >&2
        exit 1
    fi
    echo "update-po.sh: every marked message has its Russian translation"
    exit 0
fi

extract po/okonh.pot
# The creation date would change the file at every run; the licence lines stand for xgettext's
# placeholders.
sed -i -e '/^"POT-Creation-Date: /d' -e '1,/^#$/d' po/okonh.pot
sed -i '1i # SPDX-FileCopyrightText: 2026 okonh developers\n# SPDX-License-Identifier: MIT\n# The messages of okonh, as xgettext finds them (scripts/update-po.sh).\n#' po/okonh.pot
msgmerge --quiet --update --backup=none --no-fuzzy-matching --no-wrap --add-location=file --sort-by-file \
    po/ru.po po/okonh.pot
