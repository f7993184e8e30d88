#!/usr/bin/env bash
# Two users saving scores at once on MariaDB: a small sample campus in a
# private server, its league standings re-calculated, then two worker
# processes side by side deleting and saving again the results of the
# same divisions' games (each its own half), or with VK_BENCH_MIX=edit
# editing them to the other side's win and back. Prints each worker's
# operations, retries and failures, whether every hold still adds up to
# its count (games left plus the games that list it), and how many teams
# differ from what Re-Calculate makes of them afterwards.
#
#   bench/score_stress.sh <build>/bin      (a build with -DVK_BUILD_BENCH=ON)
#
# VK_BENCH_GAMES=N games shared by the workers (60), VK_BENCH_ROUNDS=N
# rounds (3), VK_BENCH_WORKERS=N worker processes (2), VK_BENCH_SIZE=tiny|small
# the campus (small), VK_BENCH_MIX=save|edit the operations (save),
# VK_BENCH_KEEP=1 keeps the work folder.
set -euo pipefail
BIN=$(readlink -f "$1")
GAMES=${VK_BENCH_GAMES:-60}
ROUNDS=${VK_BENCH_ROUNDS:-3}
WORKERS=${VK_BENCH_WORKERS:-2}
SIZE=${VK_BENCH_SIZE:-small}
MIX=${VK_BENCH_MIX:-save}
. "$(dirname "$0")/bench_lib.sh"
vk_bench_setup score_stress "$BIN" qbschema qbsample bench_score_stress
vk_bench_mariadb
cd "$WORK"
./qbschema >/dev/null
./qbsample --size "$SIZE" >/dev/null
stress() { ./bench_score_stress --dsn "$VK_TEST_MYSQL_DSN" --kind 1 --games "$GAMES" "$@"; }
stress --normalize
stress --holds >holds.before
echo "score_stress: $GAMES games of a $SIZE campus, $ROUNDS rounds, $WORKERS workers, $MIX mix on MariaDB"
start=$(date +%s%N)
status=0
pids=()
for ((w = 0; w < WORKERS; ++w)); do
    stress --worker "$w" --workers "$WORKERS" --rounds "$ROUNDS" --mix "$MIX" >"worker$w.out" 2>"worker$w.err" &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
end=$(date +%s%N)
for ((w = 0; w < WORKERS; ++w)); do cat "worker$w.out"; done
for ((w = 0; w < WORKERS; ++w)); do cat "worker$w.err" >&2; done
awk -v ns=$((end - start)) 'BEGIN { printf "  all done in %.2f s\n", ns / 1e9 }'
stress --holds >holds.after
echo "  holds whose count does not add up: $(diff holds.before holds.after | grep -c '^>' || true)"
stress --check || status=1
exit $status
