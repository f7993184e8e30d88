#!/usr/bin/env bash
# Web-site generator benchmark: a full run of VkQbWeb on the large sample
# campus in a fresh SQLite database, against (a) copying the written site
# with cp -r and (b) replaying the SELECT statements the run executed
# (recorded through VK_SQL_TRACE) on the same driver with web_replay.
# Prints the wall times, the ratios and the peak memory of each.
#
#   bench/web_bench.sh <build>/bin          (a build with -DVK_BUILD_BENCH=ON)
#
# VK_BENCH_SIZE=small|tiny measures a smaller campus (large by default).
# VK_BENCH_DB=<file> reuses a large campus database made by an earlier run
# (it is copied; building one takes minutes). VK_BENCH_KEEP=1 keeps the work
# folder.
set -euo pipefail
BIN=$(readlink -f "$1")
WORK=$(mktemp -d /tmp/vk-web-bench.XXXXXX)
[ -n "${VK_BENCH_KEEP:-}" ] || trap 'rm -rf "$WORK"' EXIT
for tool in VkQbWeb qbschema qbsample web_replay; do
  [ -x "$BIN/$tool" ] || { echo "web_bench: $BIN/$tool is missing (build with -DVK_BUILD_BENCH=ON)" >&2; exit 2; }
done

. "$(dirname "$0")/bench_lib.sh"
vk_bench_programs "$WORK" "$BIN" VkQbWeb qbschema qbsample
cp -r "$BIN/schema" "$WORK/"
vk_bench_sqlite "$WORK" vkwebbench "$WORK/large.db"
# The upload program is outside the system: one that does nothing.
printf '#!/bin/sh\nexit 0\n' >"$WORK/VkFTP"
chmod +x "$WORK/VkFTP"

if [ -n "${VK_BENCH_DB:-}" ]; then
  cp "$VK_BENCH_DB" "$WORK/large.db"
else
  echo "web_bench: building the ${VK_BENCH_SIZE:-large} sample campus..."
  "$WORK/qbschema" >/dev/null
  "$WORK/qbsample" --size "${VK_BENCH_SIZE:-large}" >/dev/null
fi
# The site goes to "pages" beside the program, whatever the sample says.
sqlite3 "$WORK/large.db" "UPDATE qb_web_setting_securities SET page_directory = '', ftp_option = 0"

measure() { vk_bench_measure "$WORK" "$@"; }
wall() { vk_bench_wall "$WORK" "$1"; }
peak() { vk_bench_peak "$WORK" "$1"; }

(cd "$WORK" && VK_SQL_TRACE="$WORK/trace.sql" measure run ./VkQbWeb Quorbell)
measure copy cp -r "$WORK/pages" "$WORK/pages-copy"
measure replay "$BIN/web_replay" vkwebbench "$WORK/trace.sql"

pages=$(find "$WORK/pages" -name '*.html' | wc -l)
size=$(du -sk "$WORK/pages" | cut -f1)
run=$(wall run) copy=$(wall copy) replay=$(wall replay)
echo "web_bench: full run on the ${VK_BENCH_SIZE:-large} campus (or ${VK_BENCH_DB:-a fresh database}): $pages pages, ${size} kB"
printf '  %-28s %8ss  peak %7s kB\n' "VkQbWeb Quorbell" "$run" "$(peak run)"
printf '  %-28s %8ss  peak %7s kB\n' "cp -r of the site" "$copy" "$(peak copy)"
printf '  %-28s %8ss  peak %7s kB  (%s)\n' "replay of its SELECTs" "$replay" "$(peak replay)" "$(cat "$WORK/replay.out")"
awk -v r="$run" -v c="$copy" -v q="$replay" 'BEGIN {
  printf "  run / copy   = %.1f (goal: within 5)\n", (c > 0 ? r / c : 0)
  printf "  run / SELECTs = %.1f (goal: within 3)\n", (q > 0 ? r / q : 0) }'
