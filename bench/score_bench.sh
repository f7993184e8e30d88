#!/usr/bin/env bash
# Score save benchmark: bench_score on a sample campus in SQLite and in a
# private MariaDB server, five times each (VK_BENCH_RUNS, at least 5) in
# rounds that run the engines in turn. Prints, for each engine, the median
# over the runs of each run's mean and median save and delete times and the
# statements of a save and of a delete.
#
#   bench/score_bench.sh <build>/bin [<other build>/bin]
#
# With a second build (a build of an earlier version, say), its bench_score
# runs on the same databases beside the given build's in every round, the
# two taking turns at going first, and the figures stand in two columns,
# the given build's first, with the median and the range of the rounds' own
# ratios of the two. Each run deletes and saves again the same results, so
# every run starts from the same database.
#
# VK_BENCH_SIZE=small|tiny builds a smaller campus (large by default).
# VK_BENCH_GAMES=N results a run deletes and saves (200). VK_BENCH_ENTRY=1
# goes through the score entry's logic (bench_score --entry).
# VK_BENCH_MARIADB=0 skips MariaDB. VK_BENCH_KEEP=1 keeps the work folder.
set -euo pipefail
BIN=$(readlink -f "$1")
OTHER=${2:+$(readlink -f "$2")}
SIZE=${VK_BENCH_SIZE:-large}
GAMES=${VK_BENCH_GAMES:-200}
MARIADB=${VK_BENCH_MARIADB:-1}
ENTRY=()
[ -z "${VK_BENCH_ENTRY:-}" ] || ENTRY=(--entry)
. "$(dirname "$0")/bench_lib.sh"
vk_bench_runs score_bench
vk_bench_setup score_bench "$BIN" qbschema qbsample bench_score
[ -z "$OTHER" ] || [ -x "$OTHER/bench_score" ] || { echo "score_bench: $OTHER/bench_score is missing" >&2; exit 2; }
BUILDS=(given)
mkdir -p "$WORK/given"
vk_bench_programs "$WORK/given" "$BIN" bench_score
if [ -n "$OTHER" ]; then
  BUILDS+=(other)
  mkdir -p "$WORK/other"
  vk_bench_programs "$WORK/other" "$OTHER" bench_score
fi

# The campus of each engine, built once by the given build.
ENGINES=(sqlite)
echo "score_bench: building the $SIZE sample campus..."
if [ "$MARIADB" != 0 ]; then
  ENGINES+=(mariadb)
  vk_bench_mariadb
  MARIADB_ODBCINI=$ODBCINI
  MARIADB_DSN=$VK_TEST_MYSQL_DSN
  (cd "$WORK" && ./qbschema >/dev/null && ./qbsample --size "$SIZE" >/dev/null)
fi
vk_bench_sqlite "$WORK" vkscorebench "$WORK/campus.db"
SQLITE_ODBCINI=$ODBCINI
(cd "$WORK" && ./qbschema >/dev/null && ./qbsample --size "$SIZE" >/dev/null)

# One run of a build's bench_score on an engine: label.
run() {  # build, engine, label
  local dsn=vkscorebench kind=3
  ODBCINI=$SQLITE_ODBCINI
  if [ "$2" = mariadb ]; then
    dsn=$MARIADB_DSN kind=1 ODBCINI=$MARIADB_ODBCINI
  fi
  "$WORK/$1/bench_score" --dsn "$dsn" --kind "$kind" --games "$GAMES" "${ENTRY[@]}" >"$WORK/$3.out" 2>"$WORK/$3.err" || {
    echo "score_bench: $3 failed:" >&2
    tail -5 "$WORK/$3.err" >&2
    return 1
  }
}
# The builds take turns at going first in a round.
for ((i = 1; i <= RUNS; i++)); do
  order=("${BUILDS[@]}")
  [ $((i % 2)) = 1 ] || order=("${BUILDS[@]:1}" "${BUILDS[0]}")
  for engine in "${ENGINES[@]}"; do
    for build in "${order[@]}"; do run "$build" "$engine" "$build.$engine.$i"; done
  done
done

# A figure of a build's run on an engine in a round: the value after the
# word ("mean") on the run's report line ("save", "delete").
figure() {  # build, engine, line, word, round
  awk -v line="$3" -v word="$4" '$1 == line && $3 == "results:" {
    for (k = 1; k < NF; k++) if ($k == word) print $(k + 1) }' "$WORK/$1.$2.$5.out"
}
# The median of a figure over the rounds.
median() {  # build, engine, line, word
  local i
  for ((i = 1; i <= RUNS; i++)); do figure "$@" "$i"; done | sort -g | awk '{ t[NR] = $1 } END {
    printf "%.3f", NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'
}
# The median, the lowest and the highest of the rounds' own ratios of a
# figure, the given build's over the other's.
ratios() {  # engine, line, word
  local i a b
  for ((i = 1; i <= RUNS; i++)); do
    a=$(figure given "$1" "$2" "$3" "$i")
    b=$(figure other "$1" "$2" "$3" "$i")
    awk -v a="$a" -v b="$b" 'BEGIN { print (b > 0 ? a / b : 0) }'
  done | sort -g | awk '{ q[NR] = $1 } END {
    printf "%.3f (rounds %.3f to %.3f)", NR % 2 ? q[(NR + 1) / 2] : (q[NR / 2] + q[NR / 2 + 1]) / 2, q[1], q[NR] }'
}
statements() {  # build, engine, line
  sed -n "s/^$3 *statements: \(.*\) a result/\1/p" "$WORK/$1.$2.1.out"
}
echo "score_bench: $GAMES results of the $SIZE campus, $RUNS rounds${ENTRY:+, through the score entry}"
for engine in "${ENGINES[@]}"; do
  echo "  $engine (ms, medians of the runs):"
  for line in save delete; do
    for word in mean median; do
      given=$(median given "$engine" "$line" "$word")
      if [ -n "$OTHER" ]; then
        other=$(median other "$engine" "$line" "$word")
        printf '    %-7s %-7s %9s %9s   given/other %s\n' "$line" "$word" "$given" "$other" \
          "$(ratios "$engine" "$line" "$word")"
      else
        printf '    %-7s %-7s %9s\n' "$line" "$word" "$given"
      fi
    done
    if [ -n "$OTHER" ]; then
      printf '    %-7s %-10s %9s %9s\n' "$line" statements "$(statements given "$engine" "$line")" \
        "$(statements other "$engine" "$line")"
    else
      printf '    %-7s %-10s %9s\n' "$line" statements "$(statements given "$engine" "$line")"
    fi
  done
done
