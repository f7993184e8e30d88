# Shared by the benchmark scripts (sourced): the work folder's programs and
# data source, a private MariaDB server, and timed runs with their medians,
# ranges and ratios.

VK_BENCH_TOOLS=$(readlink -f "$(dirname "${BASH_SOURCE[0]}")/../tools")

# vk_bench_setup NAME BIN PROGRAM...: the work folder WORK in TMPDIR (/tmp
# by default), the MariaDB server's data with it (removed when the script
# ends, unless VK_BENCH_KEEP is set), with copies of the programs and the
# build's schema folder; MDB is where vk_bench_mariadb starts a server
# (stopped when the script ends). Stops when a program is missing.
vk_bench_setup() {
  local name=$1 bin=$2 program
  shift 2
  for program in "$@"; do
    [ -x "$bin/$program" ] || { echo "$name: $bin/$program is missing" >&2; exit 2; }
  done
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/vk-${name//_/-}.XXXXXX")
  MDB="$WORK/mariadb"
  trap vk_bench_cleanup EXIT
  vk_bench_programs "$WORK" "$bin" "$@"
  cp -r "$bin/schema" "$WORK/"
}
vk_bench_cleanup() {
  [ ! -d "$MDB" ] || bash "$VK_BENCH_TOOLS/mariadb-private.sh" stop "$MDB"
  [ -n "${VK_BENCH_KEEP:-}" ] || rm -rf "$WORK"
}

# vk_bench_mariadb: a private MariaDB server in MDB, which the programs of
# the work folder use (VK_TEST_MYSQL_DSN names its data source).
vk_bench_mariadb() {
  eval "$(bash "$VK_BENCH_TOOLS/mariadb-private.sh" start "$MDB")"
  printf '[database]\ndsn=%s\ndriver=MySQL\n' "$VK_TEST_MYSQL_DSN" >"$WORK/vkdb.ini"
}

# vk_bench_programs WORK BIN PROGRAM...: copies of the programs in the work
# folder (they read vkdb.ini beside themselves), the build's shared
# libraries linked beside them.
vk_bench_programs() {
  local work=$1 bin=$2 lib
  shift 2
  for program in "$@"; do cp "$bin/$program" "$work/"; done
  for lib in "$bin"/*.so*; do ln -s "$lib" "$work/"; done
}

# vk_bench_sqlite WORK DSN DATABASE: the programs of the work folder use
# the SQLite file DATABASE through the data source DSN.
vk_bench_sqlite() {
  cat >"$1/odbc.ini" <<INI
[$2]
Driver = SQLite3
Database = $3
Timeout = 15000
INI
  export ODBCINI="$1/odbc.ini"
  printf '[database]\ndsn=%s\ndriver=SQLite\n' "$2" >"$1/vkdb.ini"
}

# vk_bench_measure WORK LABEL COMMAND...: runs the command; its wall time in
# nanoseconds into LABEL.ns, /usr/bin/time -v into LABEL.time, its output
# into LABEL.out and LABEL.err. Fails with the end of its errors.
vk_bench_measure() {
  local work=$1 label=$2 start end
  shift 2
  start=$(date +%s%N)
  /usr/bin/time -v -o "$work/$label.time" "$@" >"$work/$label.out" 2>"$work/$label.err" || {
    echo "$(basename "$0"): $label failed:" >&2
    tail -5 "$work/$label.err" >&2
    return 1
  }
  end=$(date +%s%N)
  echo $((end - start)) >"$work/$label.ns"
}
# vk_bench_wall WORK LABEL: seconds, three decimals. vk_bench_peak WORK
# LABEL: the peak memory in kB.
vk_bench_wall() { awk '{ printf "%.3f", $1 / 1e9 }' "$1/$2.ns"; }
vk_bench_peak() { sed -n 's/.*Maximum resident set size (kbytes): //p' "$1/$2.time"; }

# vk_bench_runs NAME: RUNS, the number of times each measure runs
# (VK_BENCH_RUNS, 5 by default, at least 5: a median of fewer is swayed by
# one loaded run). Stops when it is not such a number.
vk_bench_runs() {
  RUNS=${VK_BENCH_RUNS:-5}
  [[ $RUNS =~ ^[0-9]+$ ]] && [ "$RUNS" -ge 5 ] || {
    echo "$1: VK_BENCH_RUNS must be a whole number of at least 5" >&2
    exit 2
  }
}

# A measure run N times is measured as LABEL.1 ... LABEL.N.
# vk_bench_median WORK LABEL N: the median wall time of its runs, its
# shortest and its longest (seconds, three decimals, one blank between).
vk_bench_median() {
  local i
  for ((i = 1; i <= $3; i++)); do cat "$1/$2.$i.ns"; done | sort -n | awk '{ t[NR] = $1 / 1e9 } END {
    printf "%.3f %.3f %.3f", (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2), t[1], t[NR] }'
}
# vk_bench_top_peak WORK LABEL N: the highest peak memory of its runs (kB).
vk_bench_top_peak() {
  local i
  for ((i = 1; i <= $3; i++)); do vk_bench_peak "$1" "$2.$i"; done | sort -n | tail -1
}
# vk_bench_ratio WORK LABEL FLOOR N: the ratio of the median wall times of
# a measure and of its floor, run in turn N times, then the lowest and the
# highest of the rounds' own ratios (two decimals, one blank between).
vk_bench_ratio() {
  local i
  for ((i = 1; i <= $4; i++)); do cat "$1/$2.$i.ns" "$1/$3.$i.ns"; done | awk '
    NR % 2 { m[++n] = $1; next }
    { f[n] = $1; q[n] = $1 > 0 ? m[n] / $1 : 0 }
    function median(a, k, b, i, j, t) {
      for (i = 1; i <= k; i++) b[i] = a[i]
      for (i = 2; i <= k; i++) for (j = i; j > 1 && b[j - 1] > b[j]; j--) { t = b[j]; b[j] = b[j - 1]; b[j - 1] = t }
      return k % 2 ? b[(k + 1) / 2] : (b[k / 2] + b[k / 2 + 1]) / 2
    }
    END {
      lo = hi = q[1]
      for (i = 2; i <= n; i++) { if (q[i] < lo) lo = q[i]; if (q[i] > hi) hi = q[i] }
      mf = median(f, n)
      printf "%.2f %.2f %.2f", (mf > 0 ? median(m, n) / mf : 0), lo, hi
    }'
}
