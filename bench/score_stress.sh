#!/usr/bin/env bash
# Two users saving scores at once on MariaDB: a small sample campus in a
# private server, its league standings re-calculated, then two worker
# processes side by side deleting and saving again the results of the
# same divisions' games (each its own half). Prints each worker's
# operations, retries and failures, whether every hold still adds up to
# its count (games left plus the games that list it), and how many teams
# differ from what Re-Calculate makes of them afterwards.
#
#   bench/score_stress.sh <build>/bin      (a build with -DVK_BUILD_BENCH=ON)
#
# VK_BENCH_GAMES=N games shared by the two (60), VK_BENCH_ROUNDS=N rounds
# (3), VK_BENCH_SIZE=tiny|small the campus (small), VK_BENCH_KEEP=1 keeps
# the work folder.
set -euo pipefail
BIN=$(readlink -f "$1")
GAMES=${VK_BENCH_GAMES:-60}
ROUNDS=${VK_BENCH_ROUNDS:-3}
SIZE=${VK_BENCH_SIZE:-small}
. "$(dirname "$0")/bench_lib.sh"
vk_bench_setup score_stress "$BIN" qbschema qbsample bench_score_stress
vk_bench_mariadb
cd "$WORK"
./qbschema >/dev/null
./qbsample --size "$SIZE" >/dev/null
stress() { ./bench_score_stress --dsn "$VK_TEST_MYSQL_DSN" --kind 1 --games "$GAMES" "$@"; }
stress --normalize
stress --holds >holds.before
echo "score_stress: $GAMES games of a $SIZE campus, $ROUNDS rounds, two workers on MariaDB"
start=$(date +%s%N)
status=0
stress --worker 0 --rounds "$ROUNDS" >worker0.out 2>worker0.err &
first=$!
stress --worker 1 --rounds "$ROUNDS" >worker1.out 2>worker1.err || status=1
wait "$first" || status=1
end=$(date +%s%N)
cat worker0.out worker1.out
cat worker0.err worker1.err >&2
awk -v ns=$((end - start)) 'BEGIN { printf "  both done in %.1f s\n", ns / 1e9 }'
stress --holds >holds.after
echo "  holds whose count does not add up: $(diff holds.before holds.after | grep -c '^>' || true)"
stress --check || status=1
exit $status
