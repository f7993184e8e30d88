#!/usr/bin/env bash
# Import benchmark: a generated file of N members (100,000 by default)
# imported by VkImpExp into an empty SQLite database, against the sqlite3
# shell's .import of the same rows into the same table of another empty
# database. Prints both wall times, their ratio and the peak memory of each,
# each against its goal (the import within 3 times .import, under 20 MB).
#
#   bench/impexp_bench.sh <build>/bin/VkImpExp [members]
#
# VK_BENCH_MARIADB=1 also imports the file into an empty database of a
# private MariaDB server (started in the work folder, stopped at the end)
# and reports that import alone: there is no floor like .import there.
# VK_BENCH_KEEP=1 keeps the work folder.
set -euo pipefail
PROGRAM=$(readlink -f "$1")
N=${2:-100000}
SCHEMA=$(dirname "$0")/../schema/sqlite.sql
SCHEMA_MYSQL=$(dirname "$0")/../schema/mysql.sql
WORK=$(mktemp -d /tmp/vk-impexp-bench.XXXXXX)
[ -n "${VK_BENCH_KEEP:-}" ] || trap 'rm -rf "$WORK"' EXIT

. "$(dirname "$0")/bench_lib.sh"
vk_bench_programs "$WORK" "$(dirname "$PROGRAM")" "$(basename "$PROGRAM")"
vk_bench_sqlite "$WORK" vkbench "$WORK/import.db"

# Empty databases with the schema; the import's template and categories.
sqlite3 "$WORK/import.db" <"$SCHEMA"
sqlite3 "$WORK/shell.db" <"$SCHEMA"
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
sqlite3 "$WORK/import.db" <<<"$SETUP_SQL"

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

measure() {  # label, command...: wall seconds and peak KB into $WALL and $PEAK
  /usr/bin/time -v -o "$WORK/time.txt" "$@" >"$WORK/out.txt"
  WALL=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$WORK/time.txt")
  PEAK=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$WORK/time.txt")
}

measure "$WORK/$(basename "$PROGRAM")" -i Campus -f "$WORK/members.csv"
tail -6 "$WORK/out.txt" | tr -d '\r'
IMPORT_WALL=$WALL
IMPORT_PEAK=$PEAK
ROWS=$(sqlite3 "$WORK/import.db" 'SELECT COUNT(*) FROM participants')

# The same rows, as the import stored them, loaded by the shell.
sqlite3 -csv "$WORK/import.db" 'SELECT * FROM participants' >"$WORK/rows.csv"
measure sqlite3 "$WORK/shell.db" ".mode csv" ".import $WORK/rows.csv participants"
SHELL_WALL=$WALL
SHELL_PEAK=$PEAK
SHELL_ROWS=$(sqlite3 "$WORK/shell.db" 'SELECT COUNT(*) FROM participants')

printf '\nmembers in file:          %d\n' "$N"
printf 'VkImpExp import:          %8.2f s  %7d KB peak  %d rows\n' "$IMPORT_WALL" "$IMPORT_PEAK" "$ROWS"
printf 'sqlite3 .import:          %8.2f s  %7d KB peak  %d rows\n' "$SHELL_WALL" "$SHELL_PEAK" "$SHELL_ROWS"
awk -v a="$IMPORT_WALL" -v b="$SHELL_WALL" -v p="$IMPORT_PEAK" 'BEGIN {
  r = (b > 0 ? a / b : 0)
  printf "ratio (import / .import): %8.2f (goal: 3 or less: %s)\n", r, (r <= 3 ? "met" : "missed")
  printf "import peak memory:       %8.1f MB (goal: under 20 MB: %s)\n", p / 1024, (p < 20 * 1024 ? "met" : "missed") }'

[ -n "${VK_BENCH_MARIADB:-}" ] || exit 0
# The same file into an empty MariaDB database of a private server.
MDB="$WORK/mariadb"
eval "$(bash "$(dirname "$0")/../tools/mariadb-private.sh" start "$MDB")"
trap 'bash "$(dirname "$0")/../tools/mariadb-private.sh" stop "$MDB"; [ -n "${VK_BENCH_KEEP:-}" ] || rm -rf "$WORK"' EXIT
CLIENT=$(command -v mariadb || command -v mysql)
mdb() { "$CLIENT" --no-defaults --protocol=socket --socket="$MDB/sock" -uroot vktest "$@"; }
mdb <"$SCHEMA_MYSQL"
mdb <<<"$SETUP_SQL"
printf '[database]\ndsn=%s\ndriver=MySQL\n' "$VK_TEST_MYSQL_DSN" >"$WORK/vkdb.ini"
measure "$WORK/$(basename "$PROGRAM")" -i Campus -f "$WORK/members.csv"
MARIADB_ROWS=$(mdb -N -e 'SELECT COUNT(*) FROM participants')
printf 'VkImpExp import, MariaDB: %8.2f s  %7d KB peak  %d rows\n' "$WALL" "$PEAK" "$MARIADB_ROWS"
MARIADB_WALL=$WALL

# The floor on MariaDB: the same rows, one INSERT a row, loaded by the
# server's own client in one transaction into the emptied table.
DUMP=$(command -v mariadb-dump || command -v mysqldump)
{ echo "SET autocommit=0;"
  "$DUMP" --no-defaults --protocol=socket --socket="$MDB/sock" -uroot --no-create-info --skip-extended-insert \
    --skip-add-locks --skip-disable-keys --compact vktest participants
  echo "COMMIT;"; } >"$WORK/rows.sql"
mdb -e 'DELETE FROM participants'
measure "$CLIENT" --no-defaults --protocol=socket --socket="$MDB/sock" -uroot vktest -e "source $WORK/rows.sql"
CLIENT_WALL=$WALL
CLIENT_ROWS=$(mdb -N -e 'SELECT COUNT(*) FROM participants')
printf 'mariadb client, one INSERT a row: %8.2f s  %d rows\n' "$CLIENT_WALL" "$CLIENT_ROWS"
awk -v a="$MARIADB_WALL" -v b="$CLIENT_WALL" 'BEGIN {
  r = (b > 0 ? a / b : 0)
  printf "ratio (import / client):  %8.2f (goal: 0.5 or less: %s)\n", r, (r <= 0.5 ? "met" : "missed") }'
