#!/usr/bin/env bash
# Sample-campus benchmark: `qbsample --size large` into a fresh SQLite
# database (goal: under 2 minutes), then into an empty database of a private
# MariaDB server (the same goal). Each runs five times, in rounds that run
# SQLite and MariaDB in turn, so that a load that comes and goes weighs on
# both. Prints the median wall time of each, its range, its highest peak
# memory and the campus's games, and each median against its goal.
#
#   bench/sample_bench.sh <build>/bin
#
# VK_BENCH_SIZE=small|tiny builds a smaller campus (large by default).
# VK_BENCH_SEED=N another seed (1 by default). VK_BENCH_RUNS=N runs N rounds
# (5 by default, at least 5). VK_BENCH_MARIADB=0 skips the MariaDB runs.
# VK_BENCH_KEEP=1 keeps the work folder.
set -euo pipefail
BIN=$(readlink -f "$1")
SIZE=${VK_BENCH_SIZE:-large}
SEED=${VK_BENCH_SEED:-1}
. "$(dirname "$0")/bench_lib.sh"
vk_bench_runs sample_bench
vk_bench_setup sample_bench "$BIN" qbschema qbsample
MARIADB=${VK_BENCH_MARIADB:-1}
games() { sed -n 's/^ *qb_games *//p' "$WORK/$1.out"; }
report() {  # label, caption
  local median low high
  read -r median low high <<<"$(vk_bench_median "$WORK" "$1" "$RUNS")"
  printf '  %-10s %9ss %19s  peak %7s kB  %s games\n' "$2" "$median" "$low-${high}s" \
    "$(vk_bench_top_peak "$WORK" "$1" "$RUNS")" "$(games "$1.$RUNS")"
  awk -v s="$median" -v name="$2" 'BEGIN {
    printf "  %s: median %.1f s (goal: under 120 s: %s)\n", name, s, (s < 120 ? "met" : "missed") }'
}

# One run into an empty database (SQLite: a new file; MariaDB: the database
# made anew), given its tables first: label.
sqlite_run() {
  rm -f "$WORK"/campus.db*
  (cd "$WORK" && ./qbschema >/dev/null && vk_bench_measure "$WORK" "$1" ./qbsample --size "$SIZE" --seed "$SEED")
}
mariadb_run() {
  local client
  client=$(command -v mariadb || command -v mysql)
  "$client" --no-defaults --protocol=socket --socket="$MDB/sock" -uroot \
    -e 'DROP DATABASE IF EXISTS vktest; CREATE DATABASE vktest CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci'
  (cd "$WORK" && ./qbschema >/dev/null && vk_bench_measure "$WORK" "$1" ./qbsample --size "$SIZE" --seed "$SEED")
}

echo "sample_bench: qbsample --size $SIZE --seed $SEED, $RUNS rounds"
# Each kind's data source and vkdb.ini, switched to before each of its runs.
if [ "$MARIADB" != 0 ]; then
  vk_bench_mariadb
  MARIADB_ODBCINI=$ODBCINI
  cp "$WORK/vkdb.ini" "$WORK/vkdb-mariadb.ini"
fi
vk_bench_sqlite "$WORK" vksamplebench "$WORK/campus.db"
SQLITE_ODBCINI=$ODBCINI
cp "$WORK/vkdb.ini" "$WORK/vkdb-sqlite.ini"
for ((i = 1; i <= RUNS; i++)); do
  ODBCINI=$SQLITE_ODBCINI
  cp "$WORK/vkdb-sqlite.ini" "$WORK/vkdb.ini"
  sqlite_run "sqlite.$i"
  [ "$MARIADB" != 0 ] || continue
  ODBCINI=$MARIADB_ODBCINI
  cp "$WORK/vkdb-mariadb.ini" "$WORK/vkdb.ini"
  mariadb_run "mariadb.$i"
done
printf '  %-10s %10s %19s\n' "" median range
report sqlite "SQLite"
[ "$MARIADB" = 0 ] || report mariadb "MariaDB"
