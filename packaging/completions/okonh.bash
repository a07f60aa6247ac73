# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# bash completion for okonh (bash-completion loads it on the first okonh on a command line).

_okonh() {
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --format)
            mapfile -t COMPREPLY < <(compgen -W 'tsv json csv' -- "$cur")
            return
            ;;
        --tree)
            mapfile -t COMPREPLY < <(compgen -W 'codes names' -- "$cur")
            return
            ;;
        --input-format)
            mapfile -t COMPREPLY < <(compgen -W 'text csv tsv dbf html xls xlsx ods doc docx rtf pdf' -- "$cur")
            return
            ;;
        --layout)
            mapfile -t COMPREPLY < <(compgen -W 'table names' -- "$cur")
            return
            ;;
        --edition)
            mapfile -t COMPREPLY < <(compgen -W '2001 2007 2014' -- "$cur")
            return
            ;;
        --encoding)
            mapfile -t COMPREPLY < <(compgen -W 'utf-8 windows-1251 cp866 koi8-r' -- "$cur")
            return
            ;;
        --input | --introduction)
            _filedir
            return
            ;;
        --limit | --code-column | --check-digit-column | --name-column | --enterprises-column)
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        local options='--names --enterprises --json --per-code --format= --input= --find
            --limit --tree --export --data-report -h --help -V --version
            --import --dry-run --input-format= --encoding= --layout= --code-column=
            --check-digit-column= --name-column= --enterprises-column= --ends-whole
            --introduction= --forget-import
            --import-key --edition= --forget-key --from-okved'
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi

    # The words of a look-up are codes; those of an import (of the classifier or of the key) are
    # the files to read.
    local i
    for ((i = 1; i < cword; i++)); do
        [[ ${words[i]} == -- ]] && return
        if [[ ${words[i]} == --import || ${words[i]} == --import-key ]]; then
            _filedir
            return
        fi
    done
}
complete -F _okonh okonh
