#!/usr/bin/env bash
# Two private MariaDB servers on one machine: each has its own temporary
# folder inside its own folder, and a second one starting leaves the first's
# temporary files alone (a server empties its temporary folder of "#sql*"
# files when it starts, which made the first's running queries fail).
set -euo pipefail
script="$1/tools/mariadb-private.sh"
base=$(mktemp -d "${TMPDIR:-/tmp}/vk-mdb-pair.XXXXXX")
one="$base/one"
two="$base/two"
cleanup() {
  sh "$script" stop "$two" >/dev/null 2>&1 || true
  sh "$script" stop "$one" >/dev/null 2>&1 || true
  rm -rf "$base"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

client() {
  for p in mariadb mysql; do
    command -v "$p" >/dev/null 2>&1 && { "$p" --no-defaults --protocol=socket --socket="$1/sock" -uroot -N -B -e "$2"; return; }
  done
  fail "no MariaDB client"
}

sh "$script" start "$one" >/dev/null
tmp_one=$(client "$one" 'SELECT @@tmpdir')
case "$tmp_one" in "$one"/*) ;; *) fail "the first server's tmpdir $tmp_one is not inside $one" ;; esac
[ -d "$tmp_one" ] || fail "the first server's tmpdir $tmp_one does not exist"
# What a running query of the first server keeps there.
touch "$tmp_one/#sql-temptable-test-0"

sh "$script" start "$two" >/dev/null
tmp_two=$(client "$two" 'SELECT @@tmpdir')
case "$tmp_two" in "$two"/*) ;; *) fail "the second server's tmpdir $tmp_two is not inside $two" ;; esac
[ "$tmp_one" != "$tmp_two" ] || fail "both servers use $tmp_one"
[ -e "$tmp_one/#sql-temptable-test-0" ] || fail "the second server's start removed the first's temporary file"
# The first still runs a query that needs a temporary table.
client "$one" 'SELECT COUNT(*) FROM (SELECT DISTINCT seq FROM vktest.seq_1_to_2000 ORDER BY RAND()) t' >/dev/null \
  || fail "the first server failed a query after the second started"
echo "1 passed, 0 failed"
