#!/usr/bin/env bash
# Web-site generator benchmark: a full run of VkQbWeb on the large sample
# campus in a fresh SQLite database, side by side with the floors it is held
# to: (a) copying the written site with cp -r, (b) replaying the SELECT
# statements the run executed (recorded through VK_SQL_TRACE) on the same
# driver with web_replay; and (c) a second full run with nothing changed.
# Prints the wall time and peak memory of each, the site's pages and size,
# and each ratio against its goal (run within 5 times the copy and within
# 1.5 times the replay; the second run within 2 times the copy).
#
#   bench/web_bench.sh <build>/bin [<other build>/bin]
#
# With a second build (a build of an earlier version, say), both run on
# copies of the same database and the figures stand in two columns, the
# given build's first.
#
# VK_BENCH_SIZE=small|tiny measures a smaller campus (large by default).
# VK_BENCH_DB=<file> uses a campus database made earlier (it is copied;
# building a large one takes minutes). VK_BENCH_KEEP=1 keeps the work
# folder. VK_BENCH_MARIADB=1 also runs the given build on MariaDB (a private
# server in the work folder, the campus built there; reported only).
set -euo pipefail
BIN=$(readlink -f "$1")
OTHER=${2:+$(readlink -f "$2")}
SIZE=${VK_BENCH_SIZE:-large}
WORK=$(mktemp -d /tmp/vk-web-bench.XXXXXX)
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

. "$(dirname "$0")/bench_lib.sh"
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
wall() { vk_bench_wall "$WORK" "$1"; }
peak() { vk_bench_peak "$WORK" "$1"; }

# The four measures of one build: its run (traced), the copy of its site,
# the replay of its SELECTs and its second run. label prefix, folder, data source
measure_build() {
  local p=$1 dir=$2 dsn=$3
  VK_SQL_TRACE="$WORK/$p-trace.sql" measure "$p-run" "$dir" ./VkQbWeb Quorbell
  measure "$p-copy" "$dir" cp -r pages "$WORK/$p-pages-copy"
  measure "$p-replay" "$dir" "$BIN/web_replay" "$dsn" "$WORK/$p-trace.sql"
  measure "$p-second" "$dir" ./VkQbWeb Quorbell
  rm -rf "$WORK/$p-pages-copy"
}
measure_build new "$WORK/run" vkwebbench
[ -z "$OTHER" ] || measure_build old "$WORK/other" vkwebbench_other

pages=$(find "$WORK/run/pages" -name '*.html' | wc -l)
mb=$(du -sk "$WORK/run/pages" | awk '{ printf "%.1f", $1 / 1024 }')
echo "web_bench: the $SIZE campus${VK_BENCH_DB:+ ($VK_BENCH_DB)} on SQLite: $pages pages, $mb MB"
if [ -n "$OTHER" ]; then
  other_pages=$(find "$WORK/other/pages" -name '*.html' | wc -l)
  if diff -rq "$WORK/run/pages" "$WORK/other/pages" >/dev/null; then same="byte for byte the same"; else same="NOT the same"; fi
  echo "  the two builds' sites ($pages and $other_pages pages) are $same"
  echo "  this build: $BIN; the other build: $OTHER"
  printf '  %-30s %20s %20s\n' "" "this build" "the other build"
else
  printf '  %-30s %20s\n' "" "this build"
fi
row() {  # caption, measure
  local line
  line=$(printf '  %-30s %9ss %6s MB' "$1" "$(wall "new-$2")" "$(awk -v k="$(peak "new-$2")" 'BEGIN { printf "%.1f", k / 1024 }')")
  [ -z "$OTHER" ] || line+=$(printf ' %9ss %6s MB' "$(wall "old-$2")" \
    "$(awk -v k="$(peak "old-$2")" 'BEGIN { printf "%.1f", k / 1024 }')")
  echo "$line"
}
row "full run (wall, peak memory)" run
row "cp -r of the site" copy
row "replay of its SELECTs" replay
row "second run, nothing changed" second
echo "  replay: $(cat "$WORK/new-replay.out")${OTHER:+; the other build: $(cat "$WORK/old-replay.out")}"
ratios() {  # label prefix: the three ratios
  awk -v r="$(wall "$1-run")" -v c="$(wall "$1-copy")" -v q="$(wall "$1-replay")" -v s="$(wall "$1-second")" 'BEGIN {
    printf "run / copy = %.1f (goal 5), run / replay = %.2f (goal 1.5), second / copy = %.2f (goal 2)",
      (c > 0 ? r / c : 0), (q > 0 ? r / q : 0), (c > 0 ? s / c : 0) }'
}
echo "  this build:      $(ratios new)"
[ -z "$OTHER" ] || echo "  the other build: $(ratios old)"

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
  measure_build maria "$WORK/mariadb-run" "$mdsn"
  maria_pages=$(find "$WORK/mariadb-run/pages" -name '*.html' | wc -l)
  echo "web_bench: the $SIZE campus on MariaDB: $maria_pages pages; qbsample took $(wall maria-sample)s"
  for m in run copy replay second; do
    printf '  %-30s %9ss %6s MB\n' "$m" "$(wall "maria-$m")" \
      "$(awk -v k="$(peak "maria-$m")" 'BEGIN { printf "%.1f", k / 1024 }')"
  done
  echo "  $(ratios maria)"
fi
