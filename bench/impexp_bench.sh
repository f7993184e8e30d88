#!/usr/bin/env bash
# Import benchmark: a generated file of N members (100,000 by default)
# imported by VkImpExp into an empty SQLite database, against the sqlite3
# shell's .import of the same rows into the same table of another empty
# database. Each runs five times, in rounds that run the import and .import
# in turn, each into a fresh database, so that a load that comes and goes
# weighs on both. Prints the median wall time of each, its range and its
# highest peak memory, the ratio of the medians (with the range of the
# rounds' own ratios) and the peak of the import, each against its goal (the
# import within 3 times .import, under 20 MB).
#
#   bench/impexp_bench.sh <build>/bin/VkImpExp [members]
#
# VK_BENCH_MARIADB=1 also imports the file into an empty database of a
# private MariaDB server (started in the work folder, stopped at the end)
# and reports it against the server's own client loading the same rows, in
# rounds as well. VK_BENCH_RUNS=N runs N rounds (5 by default, at least 5).
# VK_BENCH_KEEP=1 keeps the work folder.
set -euo pipefail
PROGRAM=$(readlink -f "$1")
N=${2:-100000}
SCHEMA=$(dirname "$0")/../schema/sqlite.sql
SCHEMA_MYSQL=$(dirname "$0")/../schema/mysql.sql
. "$(dirname "$0")/bench_lib.sh"
vk_bench_runs impexp_bench
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vk-impexp-bench.XXXXXX")
MDB="$WORK/mariadb"
cleanup() {
  [ ! -d "$MDB" ] || bash "$VK_BENCH_TOOLS/mariadb-private.sh" stop "$MDB"
  [ -n "${VK_BENCH_KEEP:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT

vk_bench_programs "$WORK" "$(dirname "$PROGRAM")" "$(basename "$PROGRAM")"
IMPORT=("$WORK/$(basename "$PROGRAM")" -i Campus -f "$WORK/members.csv")
vk_bench_sqlite "$WORK" vkbench "$WORK/import.db"

# The import's template and categories.
SETUP_SQL=$(cat <<'SQL'
INSERT INTO categories (parent_id, category_name, block_code, added_by) VALUES (-1, 'Students', 'UGRD', 'Q');
INSERT INTO categories (parent_id, category_name, block_code, added_by) VALUES (-1, 'Staff', 'STAF', 'Q');
INSERT INTO categories (parent_id, category_name, block_code, added_by) VALUES (2, 'Faculty', 'FAC', 'Q');
INSERT INTO data_templates (data_template_name, data_template_type, export, category_check, category_id, created_by, delimited, delimiter)
  VALUES ('Campus', 'Member', 0, 0, -1, 'Q', 1, ',');
INSERT INTO data_participant_templates (data_template_id, record_length, member_id, card_number, last_name, title, gender,
  date_of_birth, address_line_1, city, email_address, home_area_code, home_phone, category, sub_category, comments, quorbell)
  VALUES (1, 0, '1|0||', '2|0||', '3|0|Last, First M|', '4|0||', '5|0|M/F|', '6|0|mm/dd/yyyy|', '7|0||',
          '8|0|City, St Zip|', '9|0||', '10|0||', '11|0||', '12|0|Category|', '13|0||', '14|0||', '15|0|Y/N|');
SQL
)

# The member file: quoted names and cities, accents, CRLF line ends.
awk -v n="$N" 'BEGIN {
  split("Smith Jones Müller García Nguyen O''Brien Kowalski Dubois", last, " ");
  split("Anna John Zoë Seán Li Maria Omar Chloé", first, " ");
  split("Mr. Ms. Dr. <None>", title, " ");
  split("Akron,OH Québec,QC Springfield,IL Portland,OR", city, " ");
  for (i = 1; i <= n; i++) {
    split(city[i % 4 + 1], c, ",");
    cat = (i % 3 == 0) ? "Staff" : "Students"; sub_ = (i % 6 == 0) ? "Faculty" : "";
    printf "%09d,C%07d,\"%s, %s %c\",%s,%s,%02d/%02d/%04d,\"%d Main St, Apt %d\",\"%s, %s %05d-1234\",m%d@example.org,%03d,%07d,%s,%s,\"note %d, \"\"imported\"\"\",%s\r\n",
      100000000 + i, i, last[i % 8 + 1], first[i % 8 + 1], 65 + i % 26, title[i % 4 + 1], (i % 2 ? "M" : "F"),
      i % 12 + 1, i % 28 + 1, 1950 + i % 50, i, i % 90, c[1], c[2], i % 100000, i, 200 + i % 700, i % 10000000,
      cat, sub_, i, (i % 2 ? "Y" : "N");
  }
}' >"$WORK/members.csv"

# Empty databases with the schema, the import's with its template.
fresh_import_db() { rm -f "$WORK"/import.db*; sqlite3 "$WORK/import.db" <"$SCHEMA"; sqlite3 "$WORK/import.db" <<<"$SETUP_SQL"; }
fresh_shell_db() { rm -f "$WORK"/shell.db*; sqlite3 "$WORK/shell.db" <"$SCHEMA"; }
measure() { vk_bench_measure "$WORK" "$@"; }
rows() { sqlite3 "$WORK/$1" 'SELECT COUNT(*) FROM participants'; }
figures() {  # label, caption, rows
  local median low high
  read -r median low high <<<"$(vk_bench_median "$WORK" "$1" "$RUNS")"
  printf '%-26s %8.2f s %15s  %7d KB peak  %d rows\n' "$2" "$median" "($low-${high} s)" \
    "$(vk_bench_top_peak "$WORK" "$1" "$RUNS")" "$3"
}

# The rows to load with the shell, as the import stores them.
fresh_import_db
measure import.1 "${IMPORT[@]}"
sqlite3 -csv "$WORK/import.db" 'SELECT * FROM participants' >"$WORK/rows.csv"
for ((i = 1; i <= RUNS; i++)); do
  if [ "$i" -gt 1 ]; then
    fresh_import_db
    measure "import.$i" "${IMPORT[@]}"
  fi
  fresh_shell_db
  measure "shell.$i" sqlite3 "$WORK/shell.db" ".mode csv" ".import $WORK/rows.csv participants"
done
tail -6 "$WORK/import.$RUNS.out" | tr -d '\r'

printf '\nmembers in file:           %d; %d rounds\n' "$N" "$RUNS"
printf '%-26s %10s %15s\n' "" median range
figures import "VkImpExp import:" "$(rows import.db)"
figures shell "sqlite3 .import:" "$(rows shell.db)"
read -r ratio low high <<<"$(vk_bench_ratio "$WORK" import shell "$RUNS")"
awk -v r="$ratio" -v lo="$low" -v hi="$high" -v p="$(vk_bench_top_peak "$WORK" import "$RUNS")" 'BEGIN {
  printf "ratio (import / .import):  %8.2f (rounds %.2f to %.2f; goal: 3 or less: %s)\n", r, lo, hi, (r <= 3 ? "met" : "missed")
  printf "import peak memory:        %8.1f MB (goal: under 20 MB: %s)\n", p / 1024, (p < 20 * 1024 ? "met" : "missed") }'

[ -n "${VK_BENCH_MARIADB:-}" ] || exit 0
# The same file into an empty MariaDB database of a private server; the
# floor: the same rows, one INSERT a row, loaded by the server's own client
# in one transaction into the emptied table.
eval "$(bash "$VK_BENCH_TOOLS/mariadb-private.sh" start "$MDB")"
CLIENT=$(command -v mariadb || command -v mysql)
mdb() { "$CLIENT" --no-defaults --protocol=socket --socket="$MDB/sock" -uroot vktest "$@"; }
fresh_mariadb() {
  mdb -e 'DROP DATABASE vktest; CREATE DATABASE vktest CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci'
  mdb <"$SCHEMA_MYSQL"
  mdb <<<"$SETUP_SQL"
}
printf '[database]\ndsn=%s\ndriver=MySQL\n' "$VK_TEST_MYSQL_DSN" >"$WORK/vkdb.ini"
DUMP=$(command -v mariadb-dump || command -v mysqldump)
for ((i = 1; i <= RUNS; i++)); do
  fresh_mariadb
  measure "mariadb.$i" "${IMPORT[@]}"
  if [ "$i" -eq 1 ]; then
    { echo "SET autocommit=0;"
      "$DUMP" --no-defaults --protocol=socket --socket="$MDB/sock" -uroot --no-create-info --skip-extended-insert \
        --skip-add-locks --skip-disable-keys --compact vktest participants
      echo "COMMIT;"; } >"$WORK/rows.sql"
  fi
  MARIADB_ROWS=$(mdb -N -e 'SELECT COUNT(*) FROM participants')
  mdb -e 'DELETE FROM participants'
  measure "client.$i" "$CLIENT" --no-defaults --protocol=socket --socket="$MDB/sock" -uroot vktest -e "source $WORK/rows.sql"
done
CLIENT_ROWS=$(mdb -N -e 'SELECT COUNT(*) FROM participants')
figures mariadb "VkImpExp import, MariaDB:" "$MARIADB_ROWS"
figures client "mariadb client, INSERTs:" "$CLIENT_ROWS"
read -r ratio low high <<<"$(vk_bench_ratio "$WORK" mariadb client "$RUNS")"
awk -v r="$ratio" -v lo="$low" -v hi="$high" 'BEGIN {
  printf "ratio (import / client):   %8.2f (rounds %.2f to %.2f; goal: 0.5 or less: %s)\n", r, lo, hi, (r <= 0.5 ? "met" : "missed") }'
