#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# The command line against its peers, side by side in one hyperfine run for each input, so a
# busy machine slows all of them alike. Made-up tables (okonh_cli_peer_tables) of the published
# size and ten times it, stored as an import leaves them; awk loads the same records from TSV
# into a hash and prints code, name and list for each line; sqlite3 joins the codes with an
# indexed table. --export of each of these tables, TSV, JSON and CSV, against that awk given
# every code of the table, and a plain awk that prints the TSV for reference. Then --find at the
# published size and a hundred times it (shorter lists, so
# the larger store stays under its 16 MiB), and one look-up against a C++ program that prints
# two lines.
#
#   bench/cli_peers.sh [BUILD] [RUNS]      (default build/release, 10 runs)
#
# The Markdown tables go to standard output and to BUILD/cli-peers/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/release}" && pwd)
runs=${2:-10}
for tool in hyperfine sqlite3 awk; do
    command -v "$tool" >/dev/null || { echo "cli_peers.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
okonh="$build/cli/okonh"
tables="$build/bench/okonh_cli_peer_tables"
floor="$build/bench/okonh_cli_floor"
for file in "$okonh" "$tables" "$floor"; do
    [ -x "$file" ] || { echo "cli_peers.sh: $file was not built (a Release build with benchmarks)" >&2; exit 1; }
done
out="$build/cli-peers"
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/okonh-peers.XXXXXX")
trap 'rm -rf "$work"' EXIT

make_tables() { # folder scale list-items [--codes N FILE]...
    local dir=$1 scale=$2 items=$3
    shift 3
    mkdir -p "$dir"
    "$tables" --scale "$scale" --list-items "$items" --store "$dir/data/okonh" --tsv "$dir/table.tsv" "$@"
    sqlite3 "$dir/table.db" "CREATE TABLE t(code TEXT PRIMARY KEY, name TEXT, list TEXT);" \
        ".mode tabs" ".import $dir/table.tsv t"
}

awk_peer='awk -F"\t" -v OFS="\t" '\''NR == FNR { n[$1] = $2; l[$1] = $3; next } { print $1, n[$1], l[$1] }'\'
awk_print='awk -F"\t" -v OFS="\t" '\''{ print $1, $2, $3 }'\'
sqlite_peer='sqlite3 -tabs'
sql="SELECT q.code, t.name, t.list FROM q LEFT JOIN t ON t.code = q.code ORDER BY q.rowid;"

for scale in 1 10; do
    dir="$work/scale$scale"
    echo "== tables at $scale times the published size"
    make_tables "$dir" "$scale" 24 --codes 10000 "$dir/10000.txt" --codes 100000 "$dir/100000.txt" \
        --codes 1000000 "$dir/1000000.txt"
    for count in 10000 100000 1000000; do
        codes="$dir/$count.txt"
        hyperfine --runs "$runs" --warmup 1 -i --style basic \
            --export-markdown "$out/per-code-scale$scale-$count.md" \
            -n "okonh TSV" "XDG_DATA_HOME=$dir/data $okonh --per-code - < $codes" \
            -n "okonh JSON" "XDG_DATA_HOME=$dir/data $okonh --format=json - < $codes" \
            -n "awk" "$awk_peer $dir/table.tsv - < $codes" \
            -n "sqlite3" "$sqlite_peer $dir/table.db 'CREATE TEMP TABLE q(code TEXT);' '.import /dev/stdin q' '$sql' < $codes"
        cat "$out/per-code-scale$scale-$count.md"
    done
    echo "== --export at $scale times the published size"
    # Started without a shell (the codes as awk's second file), so that a few milliseconds of
    # sh do not hide the difference; each command through env alike.
    cut -f1 "$dir/table.tsv" > "$dir/all.txt"
    hyperfine -N --runs $((runs * 4)) --warmup 3 -i --style basic \
        --export-markdown "$out/export-scale$scale.md" \
        -n "okonh --export" "env XDG_DATA_HOME=$dir/data $okonh --export" \
        -n "okonh --export JSON" "env XDG_DATA_HOME=$dir/data $okonh --export --format=json" \
        -n "okonh --export CSV" "env XDG_DATA_HOME=$dir/data $okonh --export --format=csv" \
        -n "awk, the table's codes" "env $awk_peer $dir/table.tsv $dir/all.txt" \
        -n "awk printing the TSV" "env $awk_print $dir/table.tsv"
    cat "$out/export-scale$scale.md"
done

echo "== --find, the published size and a hundred times it"
make_tables "$work/find1" 1 4
make_tables "$work/find100" 100 4
hyperfine --runs "$runs" --warmup 1 -i --style basic --export-markdown "$out/find.md" \
    -n "find, published size" "XDG_DATA_HOME=$work/find1/data $okonh --find производство" \
    -n "find, 100 times" "XDG_DATA_HOME=$work/find100/data $okonh --find производство"
cat "$out/find.md"

echo "== one look-up against a program that prints two lines"
# Every command goes through env, so each pays the same extra exec.
mkdir -p "$work/empty"
hyperfine -N --runs $((runs * 20)) --warmup 5 --style basic --export-markdown "$out/one-shot.md" \
    -n "two lines" "env XDG_DATA_HOME=$work/empty $floor" \
    -n "okonh 21241" "env XDG_DATA_HOME=$work/empty $okonh 21241" \
    -n "okonh 21241, imported full-size store" "env XDG_DATA_HOME=$work/scale1/data $okonh 21241"
cat "$out/one-shot.md"
