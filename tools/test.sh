#!/usr/bin/env bash
# Sets up a Debian machine, builds everything and runs every test: once in a
# normal build on SQLite and on a private MariaDB server, and once more on
# SQLite under AddressSanitizer and UndefinedBehaviorSanitizer (the code
# without windows).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=$(nproc)
START=$SECONDS
# Each phase's time goes to the log, so that a slow run shows where it went.
phase() { echo "== $1 (at $(( (SECONDS - START) / 60 )) min $(( (SECONDS - START) % 60 )) s)"; }

phase "set-up"
bash tools/setup-debian.sh

# The compiler cache keys objects on paths inside the checkout, so that a
# fresh clone elsewhere reuses what an earlier run compiled.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1

BUILD=${VK_BUILD_DIR:-$ROOT/build}
ASAN_BUILD=${VK_ASAN_BUILD_DIR:-$ROOT/build-asan}

# Both builds keep line tables only (enough for every stack trace), and the
# test build optimises lightly: this halves a cold build on a small machine.
phase "build"
# A compiler warning fails the run. The benchmarks are built (never run
# here), so that they cannot stop building unseen.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DVK_WARNINGS_AS_ERRORS=ON -DVK_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD" -j "$JOBS"
# A file that uses a header it does not include compiles in a batch after a
# file that includes it, or with a precompiled header that does: every
# source file is compiled alone as well, for syntax only. A file that passed
# is checked again only when it or a header it reads changes.
phase "each file alone"
python3 tools/syntax-check.py "$BUILD" "$JOBS"
phase "sanitizer build"
# Its batches are the other way round (-DVK_UNITY_BUILD=OFF stays buildable).
cmake -S . -B "$ASAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1" \
  -DVK_SANITIZE=ON -DVK_BUILD_OFFICE=OFF -DVK_BUILD_UI=OFF -DVK_WARNINGS_AS_ERRORS=ON -DVK_UNITY_REVERSED=ON >/dev/null
cmake --build "$ASAN_BUILD" -j "$JOBS"

# The tests' databases and files live in memory where the machine has room
# (2 GB free in /dev/shm): a disk's syncs took half the time of the tests.
SCRATCH=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -ge 2097152 ]; then
  SCRATCH=/dev/shm
fi
TEST_TMP=$(mktemp -d "$SCRATCH/vk-tests.XXXXXX")
# A private MariaDB server for the tests: socket only, in a temporary folder.
MDB_DIR=$(mktemp -d "$SCRATCH/vk-mariadb.XXXXXX")
cleanup() {
  bash "$ROOT/tools/mariadb-private.sh" stop "$MDB_DIR" >/dev/null 2>&1 || true
  rm -rf "$MDB_DIR" "$TEST_TMP"
}
trap cleanup EXIT
# A server that does not start fails the run rather than skipping MariaDB.
MDB_ENV=$(bash tools/mariadb-private.sh start "$MDB_DIR")
eval "$MDB_ENV"
[ -n "${VK_TEST_MYSQL_DSN:-}" ] || { echo "test: the private MariaDB server gave no data source" >&2; exit 1; }
export ODBCINI VK_TEST_MYSQL_DSN
export TMPDIR="$TEST_TMP"

status=0
phase "tests (SQLite and MariaDB)"
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" || status=1
# The sanitizers look for faults in our own code, which the SQLite run
# reaches as well: MariaDB's variants ran above and are skipped here.
# A sanitized program takes about half a second to start, so each test
# program runs whole rather than once per test, split into as many shards
# as there are cores; a failing shard's output is shown. A shard that
# hangs is stopped after 20 minutes.
phase "tests under the sanitizers (SQLite)"
ASAN_LOGS=$(mktemp -d /tmp/vk-asan-logs.XXXXXX)
for program in "$ASAN_BUILD"/bin/test_*; do
  for ((shard = 0; shard < JOBS; shard++)); do printf '%s %s\n' "$program" "$shard"; done
done | env -u VK_TEST_MYSQL_DSN GTEST_TOTAL_SHARDS="$JOBS" LOGS="$ASAN_LOGS" xargs -P "$JOBS" -n 2 sh -c '
  log="$LOGS/$(basename "$1").$2.log"
  if GTEST_SHARD_INDEX="$2" timeout 1200 "$1" >"$log" 2>&1; then
    echo "passed: $(basename "$1") shard $2 ($(grep -c "^\[       OK \]" "$log") tests)"
  else
    echo "FAILED: $(basename "$1") shard $2"; cat "$log"; exit 1
  fi' sh || status=1
rm -rf "$ASAN_LOGS"
phase "done"
exit $status
