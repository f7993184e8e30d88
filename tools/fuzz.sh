#!/bin/sh
# Builds one libFuzzer target with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for a bounded time. Not part of CI.
#   tools/fuzz.sh <target> [seconds] [work folder]
# Targets:
#   formula      the formula parser (formula/fuzz)
#   member_file  the member-file readers, delimited and fixed width, in both
#                encodings (impexp/fuzz)
#   ini          the private-profile (ini) functions (platform/fuzz)
# The corpus stays in the work folder (/tmp/<target>-fuzz unless given), so a
# second run goes on from the first; crashes land there too.
set -eu
TARGET=${1:?usage: tools/fuzz.sh formula|member_file|ini [seconds] [work folder]}
SECONDS_TO_RUN=${2:-120}
WORK=${3:-/tmp/$TARGET-fuzz}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CXX=${CXX_FUZZ:-clang++}

# clang and its fuzzer runtime come from Debian's packages.
if ! command -v "$CXX" >/dev/null 2>&1 || ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "ok installed"; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev libfmt-dev
fi

mkdir -p "$WORK/corpus"
seed() {
  printf "$2" >"$WORK/corpus/seed-$1"
}
case $TARGET in
formula)
  SOURCES="$ROOT/formula/fuzz/ParseFormulaFuzz.cpp $ROOT/formula/*.cpp"
  MAX_LEN=512
  i=0
  # Formulas of the kinds the statistics use.
  for f in "([H]+[W])/([AB]+[W])" "2*-3" "1e-5" "SIN(2*X)^COS(X)" "-PI" "GAMMA(5)" \
           "12.500000/5.000000" "X*X+X/0" "((2)+(3))" "[Total Bases]/[At Bats]" "LN(X)-LG(X)*ABS(-X)"; do
    printf '%s' "$f" >"$WORK/corpus/seed$i"
    i=$((i + 1))
  done
  ;;
member_file)
  SOURCES="$ROOT/impexp/fuzz/MemberFileFuzz.cpp $ROOT/impexp/MemberFile.cpp $ROOT/impexp/MemberText.cpp"
  MAX_LEN=4096
  # The first byte: bit 0 delimited, bit 1 windows-1252; above them the
  # record length less one (fixed width) or the choice of delimiter.
  seed fixed-lines '\234'"0001M\\374ller    Zo\\353     FUGRD\r\n0002Smith     John    MFAC \n"
  seed fixed-packed '\010'"0001Able0002Bake0003Co\n"
  seed fixed-cr '\014'"00001\r00002\r0003\r"
  seed delimited '\001'"1001,\"M\303\274ller, Zo\303\253 Q.\",f,02/03/2001,\"Akron, OH 44301\",Students,,Dr.\r\n\r\n1002,x,m\n"
  seed delimited-pipe '\025'"||1||\"two\r\nlines\"||x\r2||y\n"
  seed delimited-1252 '\003'"1,M\374ller,\"a\"\"b\"\n2,\200\n"
  ;;
ini)
  SOURCES="$ROOT/platform/fuzz/IniFileFuzz.cpp $ROOT/platform/Profile.cpp $ROOT/platform/FileReplacement.cpp"
  MAX_LEN=2048
  seed vkdb '[database]\r\ndsn=Quorbell\r\ndriver=SQLite\r\nmember_id_salt = "abc"\r\n'
  seed sections '; comment\n[Daily]\nSport_ID=12\n\n[ daily ]\nFinished=Yes\n[Other\nkey = value \nnoequals\n'
  seed bom '\357\273\277[a]\nx=1\n[b]\nx=2'
  ;;
*)
  echo "fuzz: unknown target $TARGET (formula, member_file, ini)" >&2
  exit 2
  ;;
esac

# shellcheck disable=SC2086
"$CXX" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$ROOT" $SOURCES "$ROOT/platform/CString.cpp" -lfmt -o "$WORK/${TARGET}_fuzz"

# Memory: the sanitizer keeps freed blocks in a quarantine (256 MB by
# default) and libFuzzer counts them in its RSS limit, so a long run once
# stopped on that limit without a leak. A smaller quarantine and a limit
# with room above it let a run of hours live; a single allocation past
# malloc_limit_mb is still reported.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64:malloc_context_size=10:detect_leaks=1}
cd "$WORK"
# The timeout leaves room for a loaded machine: a busy one once stopped a
# 0.4-second input at 10 seconds.
"./${TARGET}_fuzz" -max_total_time="$SECONDS_TO_RUN" -max_len="$MAX_LEN" -timeout=30 -rss_limit_mb=4096 \
  -malloc_limit_mb=1024 -print_final_stats=1 corpus
