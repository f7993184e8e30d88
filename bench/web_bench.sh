#!/usr/bin/env bash
# Web-site generator benchmark: a full run of VkQbWeb on the large sample
# campus in a fresh SQLite database, side by side with the floors it is held
# to: (a) copying the written site with cp -r, (b) replaying the SELECT
# statements the run executed (recorded through VK_SQL_TRACE) on the same
# driver with web_replay; and (c) a second full run with nothing changed.
# Each measure runs five times, in rounds that run every measure beside its
# floor, so that a load that comes and goes weighs on both. Prints the
# median wall time of each, its range and its highest peak memory, the
# site's pages and size, and each ratio of the medians (with the range of
# the rounds' own ratios) against its goal: the run within 5 times the copy
# and within 1.5 times the replay; the second run within 2 times the copy.
#
#   bench/web_bench.sh <build>/bin [<other build>/bin]
#
# With a second build (a build of an earlier version, say), both run on
# copies of the same database and the figures stand in two columns, the
# given build's first.
#
# VK_BENCH_SIZE=small|tiny measures a smaller campus (large by default).
# VK_BENCH_RUNS=N runs N rounds (5 by default, at least 5).
# VK_BENCH_DB=<file> uses a campus database made earlier (it is copied;
# building a large one takes minutes). VK_BENCH_KEEP=1 keeps the work
# folder. VK_BENCH_MARIADB=1 also runs the given build, and the other one
# taking turns with it, on MariaDB (a private server in the work folder,
# the campus built there; reported only).
set -euo pipefail
BIN=$(readlink -f "$1")
OTHER=${2:+$(readlink -f "$2")}
SIZE=${VK_BENCH_SIZE:-large}
. "$(dirname "$0")/bench_lib.sh"
vk_bench_runs web_bench
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vk-web-bench.XXXXXX")
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
cleanup() {
  [ -z "${VK_BENCH_MARIADB:-}" ] || bash "$SOURCE/tools/mariadb-private.sh" stop "$WORK/mariadb" >/dev/null 2>&1 || true
  [ -n "${VK_BENCH_KEEP:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT
for tool in VkQbWeb qbschema qbsample web_replay; do
  [ -x "$BIN/$tool" ] || { echo "web_bench: $BIN/$tool is missing (build with -DVK_BUILD_BENCH=ON)" >&2; exit 2; }
done
[ -z "$OTHER" ] || [ -x "$OTHER/VkQbWeb" ] || { echo "web_bench: $OTHER/VkQbWeb is missing" >&2; exit 2; }

# A program folder: the programs (they read vkdb.ini beside themselves),
# the build's shared libraries, a data source of its own and an upload
# program that does nothing (the upload program is outside the system).
# folder, build, data source, driver
program_folder() {
  local dir=$1 bin=$2 dsn=$3 driver=$4 tool lib
  mkdir -p "$dir"
  for tool in VkQbWeb qbschema qbsample; do [ ! -x "$bin/$tool" ] || cp "$bin/$tool" "$dir/"; done
  [ ! -d "$bin/schema" ] || cp -r "$bin/schema" "$dir/"
  for lib in "$bin"/*.so*; do ln -s "$lib" "$dir/"; done
  printf '[database]\ndsn=%s\ndriver=%s\n' "$dsn" "$driver" >"$dir/vkdb.ini"
  printf '#!/bin/sh\nexit 0\n' >"$dir/VkFTP"
  chmod +x "$dir/VkFTP"
}

cat >"$WORK/odbc.ini" <<INI
[vkwebbench]
Driver = SQLite3
Database = $WORK/campus.db
Timeout = 15000

[vkwebbench_other]
Driver = SQLite3
Database = $WORK/other/campus.db
Timeout = 15000
INI
export ODBCINI="$WORK/odbc.ini"
program_folder "$WORK/run" "$BIN" vkwebbench SQLite

if [ -n "${VK_BENCH_DB:-}" ]; then
  cp "$VK_BENCH_DB" "$WORK/campus.db"
else
  echo "web_bench: building the $SIZE sample campus..."
  (cd "$WORK/run" && ./qbschema >/dev/null && ./qbsample --size "$SIZE" >/dev/null)
  sqlite3 "$WORK/campus.db" "PRAGMA wal_checkpoint(TRUNCATE)" >/dev/null
fi
# The site goes to "pages" beside the program, whatever the sample says.
sqlite3 "$WORK/campus.db" "UPDATE qb_web_setting_securities SET page_directory = '', ftp_option = 0"
if [ -n "$OTHER" ]; then
  program_folder "$WORK/other" "$OTHER" vkwebbench_other SQLite
  cp "$WORK/campus.db" "$WORK/other/campus.db"
fi

measure() {  # label, folder, command...: timed in that folder (bench_lib.sh)
  local label=$1 dir=$2
  shift 2
  (cd "$dir" && vk_bench_measure "$WORK" "$label" "$@")
}

# One round of a build's four measures: its full run (traced) into an empty
# page folder (every sport whose menu page is missing is due, as on a new
# campus), the copy of its site, the replay of that run's SELECTs and its
# second run. label prefix, folder, data source, round
measure_round() {
  local p=$1 dir=$2 dsn=$3 i=$4
  rm -rf "$dir/pages" "$WORK/$p-trace.sql"
  VK_SQL_TRACE="$WORK/$p-trace.sql" measure "$p-run.$i" "$dir" ./VkQbWeb Quorbell
  measure "$p-copy.$i" "$dir" cp -r pages "$WORK/$p-pages-copy"
  rm -rf "$WORK/$p-pages-copy"
  measure "$p-replay.$i" "$dir" "$BIN/web_replay" "$dsn" "$WORK/$p-trace.sql"
  measure "$p-second.$i" "$dir" ./VkQbWeb Quorbell
}
# The rounds of the given build and of the other one, taking turns.
for ((i = 1; i <= RUNS; i++)); do
  measure_round new "$WORK/run" vkwebbench "$i"
  [ -z "$OTHER" ] || measure_round old "$WORK/other" vkwebbench_other "$i"
done

pages=$(find "$WORK/run/pages" -name '*.html' | wc -l)
mb=$(du -sk "$WORK/run/pages" | awk '{ printf "%.1f", $1 / 1024 }')
echo "web_bench: the $SIZE campus${VK_BENCH_DB:+ ($VK_BENCH_DB)} on SQLite: $pages pages, $mb MB; $RUNS rounds"
# The figures of one build's measure: median, range and highest peak.
figures() {  # label
  local median low high
  read -r median low high <<<"$(vk_bench_median "$WORK" "$1" "$RUNS")"
  printf ' %8ss %17s %7s MB' "$median" "$low-${high}s" \
    "$(awk -v k="$(vk_bench_top_peak "$WORK" "$1" "$RUNS")" 'BEGIN { printf "%.1f", k / 1024 }')"
}
heading() { printf ' %9s %17s %10s' median range peak; }
if [ -n "$OTHER" ]; then
  other_pages=$(find "$WORK/other/pages" -name '*.html' | wc -l)
  if diff -rq "$WORK/run/pages" "$WORK/other/pages" >/dev/null; then same="byte for byte the same"; else same="NOT the same"; fi
  echo "  the two builds' sites ($pages and $other_pages pages) are $same"
  echo "  this build: $BIN; the other build: $OTHER"
  printf '  %-28s %-38s %s\n' "" "this build" "the other build"
  echo "  $(printf '%-28s' "")$(heading)$(heading)"
else
  echo "  $(printf '%-28s' "")$(heading)"
fi
row() {  # caption, measure, label prefixes...
  local caption=$1 m=$2 p line
  shift 2
  line=$(printf '  %-28s' "$caption")
  for p in "$@"; do line+=$(figures "$p-$m"); done
  echo "$line"
}
table() {  # label prefixes...
  row "full run" run "$@"
  row "cp -r of the site" copy "$@"
  row "replay of its SELECTs" replay "$@"
  row "second run, nothing changed" second "$@"
}
table new ${OTHER:+old}
echo "  replay: $(cat "$WORK/new-replay.$RUNS.out")${OTHER:+; the other build: $(cat "$WORK/old-replay.$RUNS.out")}"
# A ratio of the medians, the range of the rounds' own ratios and the goal.
ratio() {  # caption, label prefix, measure, floor, goal
  local r lo hi
  read -r r lo hi <<<"$(vk_bench_ratio "$WORK" "$2-$3" "$2-$4" "$RUNS")"
  awk -v caption="$1" -v r="$r" -v lo="$lo" -v hi="$hi" -v goal="$5" 'BEGIN {
    printf "%s = %s (rounds %s to %s), goal %s: %s", caption, r, lo, hi, goal, (r + 0 <= goal + 0 ? "met" : "missed") }'
}
ratios() {  # label prefix: the three ratios
  echo "    $(ratio "run / copy" "$1" run copy 5)"
  echo "    $(ratio "run / replay" "$1" run replay 1.5)"
  echo "    $(ratio "second / copy" "$1" second copy 2)"
}
echo "  this build:"
ratios new
if [ -n "$OTHER" ]; then
  echo "  the other build:"
  ratios old
fi

if [ -n "${VK_BENCH_MARIADB:-}" ]; then
  # The same campus built on a private MariaDB (reported, no goal).
  eval "$(bash "$SOURCE/tools/mariadb-private.sh" start "$WORK/mariadb")"
  mdsn=$VK_TEST_MYSQL_DSN
  program_folder "$WORK/mariadb-run" "$BIN" "$mdsn" MySQL
  echo "web_bench: building the $SIZE sample campus on MariaDB..."
  measure maria-schema "$WORK/mariadb-run" ./qbschema
  measure maria-sample "$WORK/mariadb-run" ./qbsample --size "$SIZE"
  mariadb -S "$WORK/mariadb/sock" -uroot vktest \
    -e "UPDATE qb_web_setting_securities SET page_directory = '', ftp_option = 0" 2>/dev/null || true
  # The other build on the same database, taking turns: each round's first
  # run writes every sport into an empty page folder.
  [ -z "$OTHER" ] || program_folder "$WORK/mariadb-other" "$OTHER" "$mdsn" MySQL
  for ((i = 1; i <= RUNS; i++)); do
    measure_round maria "$WORK/mariadb-run" "$mdsn" "$i"
    [ -z "$OTHER" ] || measure_round maria-old "$WORK/mariadb-other" "$mdsn" "$i"
  done
  maria_pages=$(find "$WORK/mariadb-run/pages" -name '*.html' | wc -l)
  echo "web_bench: the $SIZE campus on MariaDB: $maria_pages pages; qbsample took $(vk_bench_wall "$WORK" maria-sample)s; $RUNS rounds"
  if [ -n "$OTHER" ]; then
    if diff -rq "$WORK/mariadb-run/pages" "$WORK/mariadb-other/pages" >/dev/null; then same="byte for byte the same"; else same="NOT the same"; fi
    echo "  the two builds' sites are $same"
    printf '  %-28s %-38s %s\n' "" "this build" "the other build"
    echo "  $(printf '%-28s' "")$(heading)$(heading)"
  else
    echo "  $(printf '%-28s' "")$(heading)"
  fi
  table maria ${OTHER:+maria-old}
  echo "  this build:"
  ratios maria
  if [ -n "$OTHER" ]; then
    echo "  the other build:"
    ratios maria-old
  fi
fi
