#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# The shell completions against the program itself: each offers every option that okonh --help
# lists, the values of the options that take a fixed set, and files only where a file is read.
#
#   completions_test.sh OKONH COMPLETIONS_FOLDER
set -uo pipefail
okonh=$(realpath "$1")
dir=$(cd "$2" && pwd)
failed=0
fail() { echo "FAIL: $*"; failed=1; }

help=$("$okonh" --help) || { echo "FAIL: $okonh --help failed"; exit 1; }
# The options are the words that open an option line or follow a comma there, and those of the
# usage lines.
mapfile -t options < <(
    { grep -E '^ +-' <<<"$help" | grep -oE '(^|[ ,])--?[A-Za-z][A-Za-z0-9-]*' | tr -d ' ,'
      grep -E '^(Usage:)? +okonh ' <<<"$help" | grep -oE -- '--[a-z][a-z0-9-]*'
    } | sort -u)
[ ${#options[@]} -gt 10 ] || { echo "FAIL: too few options read from okonh --help: ${options[*]}"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/sample.csv" "$work/other.txt"
cd "$work" || exit 1

# bash: the completion function, as bash-completion would load it.
bash_complete() { # the command line up to the cursor; prints one candidate a line
    bash --norc --noprofile -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"
        COMP_LINE=$2
        COMP_POINT=${#COMP_LINE}
        read -r -a COMP_WORDS <<<"$COMP_LINE"
        [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _okonh okonh "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
        printf "%s\n" "${COMPREPLY[@]}"' bash "$dir/okonh.bash" "$1"
}
fish_complete() {
    fish --no-config -c "source $(printf %q "$dir/okonh.fish"); complete -C $(printf %q "$1")" | cut -f1
}

bash_offered=$(bash_complete 'okonh -' | sed 's/=$//')
fish_offered=$(fish_complete 'okonh -')
for option in "${options[@]}"; do
    grep -qxF -- "$option" <<<"$bash_offered" ||
        fail "okonh --help lists $option, but the bash completion (packaging/completions/okonh.bash) does not offer it"
    grep -qxF -- "$option" <<<"$fish_offered" ||
        fail "okonh --help lists $option, but the fish completion (packaging/completions/okonh.fish) does not offer it"
    # zsh cannot be driven from a script; its lines name each option as --name[, --name=[ or {-h,--help}.
    grep -qE -- "(^|[{,')])$option([=[,}]|$)" "$dir/_okonh" ||
        fail "okonh --help lists $option, but the zsh completion (packaging/completions/_okonh) does not name it"
done

# What is offered after a word: name | the command line | the candidates, one blank between.
cases=(
    "the output formats|okonh --format=|csv json tsv"
    "the output formats, as a separate word|okonh --format |csv json tsv"
    "the tree views|okonh --tree |codes names"
    "the import formats|okonh --import --input-format=|csv dbf doc docx html ods pdf rtf text tsv xls xlsx"
    "the text layouts|okonh --import --layout=|names table"
    "the encodings|okonh --import --encoding=|cp866 koi8-r utf-8 windows-1251"
    "a file to read queries from|okonh --input=s|sample.csv"
    "the files to import|okonh --import --dry-run s|sample.csv"
    "an introduction file|okonh --import --introduction=o|other.txt"
    "the files of the transition key|okonh --import-key s|sample.csv"
    "the OKVED editions|okonh --import-key --edition=|2001 2007 2014"
    "no file for a query|okonh 21241 s|"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name line expected <<<"$row"
    for shell in bash fish; do
        got=$("${shell}_complete" "$line" | sed -e 's/^--[a-z-]*=//' | sort | tr '\n' ' ' | sed 's/ $//')
        [ "$got" = "$expected" ] || fail "$shell, $name: \"$line\" offers \"$got\", not \"$expected\""
    done
done

for check in "zsh -n $dir/_okonh" "fish --no-execute $dir/okonh.fish" "bash -n $dir/okonh.bash"; do
    $check || fail "$check"
done
[ $failed -eq 0 ] && echo "completions offer all ${#options[@]} options of okonh --help"
exit $failed
