#!/bin/sh
# Builds the formula parser fuzz target with clang's libFuzzer and runs it
# for a bounded time. Not part of CI.
#   formula/fuzz/run.sh [seconds] [work folder]
set -eu
SECONDS_TO_RUN=${1:-120}
WORK=${2:-/tmp/formula-fuzz}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
CXX=${CXX_FUZZ:-clang++}

# clang and its fuzzer runtime come from Debian's packages.
if ! command -v "$CXX" >/dev/null 2>&1 || ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "ok installed"; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev libfmt-dev
fi

mkdir -p "$WORK/corpus"
"$CXX" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$ROOT/formula" -I"$ROOT/platform" \
  "$HERE/ParseFormulaFuzz.cpp" "$ROOT"/formula/*.cpp "$ROOT/platform/CString.cpp" \
  -lfmt -o "$WORK/parse_formula_fuzz"

# Seeds: formulas of the kinds the statistics use.
i=0
for seed in "([H]+[W])/([AB]+[W])" "2*-3" "1e-5" "SIN(2*X)^COS(X)" "-PI" "GAMMA(5)" \
            "12.500000/5.000000" "X*X+X/0" "((2)+(3))" "[Total Bases]/[At Bats]" "LN(X)-LG(X)*ABS(-X)"; do
  printf '%s' "$seed" > "$WORK/corpus/seed$i"
  i=$((i + 1))
done

cd "$WORK"
./parse_formula_fuzz -max_total_time="$SECONDS_TO_RUN" -max_len=512 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 corpus
