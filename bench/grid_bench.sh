#!/bin/sh
# Filling the data grid before and after a change, side by side: two builds
# of bench_grid (the one of the change, the one of the commit before it),
# each run on the same sizes, one table of their figures ("bare ms" is the
# lower of the two runs' bare tables).
#
#   bench/grid_bench.sh BEFORE/bench_grid AFTER/bench_grid [ROWS...]
set -eu
before=$1 after=$2
shift 2
[ $# -gt 0 ] || set -- 10000 100000
b=$(mktemp) a=$(mktemp)
trap 'rm -f "$b" "$a"' EXIT
"$before" "$@" 2>/dev/null | tail -n +2 >"$b"
"$after" "$@" 2>/dev/null | tail -n +2 >"$a"
printf '%8s %10s %12s %12s %14s\n' rows "bare ms" "before ms" "after ms" "after / bare"
join "$b" "$a" | awk '{ bare = $2 < $5 ? $2 : $5; printf "%8d %10.1f %12.1f %12.1f %14.2f\n", $1, bare, $3, $6, $6 / bare }'
