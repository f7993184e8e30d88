#!/usr/bin/env bash
# Sample-campus benchmark: `qbsample --size large` into a fresh SQLite
# database (goal: under 2 minutes), then into an empty database of a private
# MariaDB server (the same goal). Prints the wall time, the peak memory and
# the rows of each run, and each time against its goal.
#
#   bench/sample_bench.sh <build>/bin
#
# VK_BENCH_SIZE=small|tiny builds a smaller campus (large by default).
# VK_BENCH_SEED=N another seed (1 by default). VK_BENCH_MARIADB=0 skips the
# MariaDB run. VK_BENCH_KEEP=1 keeps the work folder.
set -euo pipefail
BIN=$(readlink -f "$1")
SIZE=${VK_BENCH_SIZE:-large}
SEED=${VK_BENCH_SEED:-1}
. "$(dirname "$0")/bench_lib.sh"
vk_bench_setup sample_bench "$BIN" qbschema qbsample
measure() { vk_bench_measure "$WORK" "$@"; }
seconds() { awk '{ printf "%.1f", $1 / 1e9 }' "$WORK/$1.ns"; }
peak() { vk_bench_peak "$WORK" "$1"; }
games() { sed -n 's/^ *qb_games *//p' "$WORK/$1.out"; }
goal() {  # label, caption
  awk -v s="$(seconds "$1")" -v name="$2" 'BEGIN {
    printf "  %s: %.1f s (goal: under 120 s: %s)\n", name, s, (s < 120 ? "met" : "missed") }'
}
report() {  # label, caption
  printf '  %-30s %7ss  peak %7s kB  %s games\n' "$2" "$(seconds "$1")" "$(peak "$1")" "$(games "$1")"
}

echo "sample_bench: qbsample --size $SIZE --seed $SEED"
vk_bench_sqlite "$WORK" vksamplebench "$WORK/campus.db"
(cd "$WORK" && ./qbschema >/dev/null && measure sqlite ./qbsample --size "$SIZE" --seed "$SEED")
report sqlite "SQLite"
goal sqlite "SQLite"

[ "${VK_BENCH_MARIADB:-1}" != 0 ] || exit 0
vk_bench_mariadb
(cd "$WORK" && ./qbschema >/dev/null && measure mariadb ./qbsample --size "$SIZE" --seed "$SEED")
report mariadb "MariaDB"
goal mariadb "MariaDB"
