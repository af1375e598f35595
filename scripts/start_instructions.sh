#!/usr/bin/env bash
# Counts the instructions of the program's starts on embedded warehouses of several sizes, as
# valgrind's callgrind counts them (a count that no other load of the machine changes), for one or
# more builds side by side:
#
#   bash scripts/start_instructions.sh [--documents "1000 100000"] PROGRAM_FOLDER...
#
# Each PROGRAM_FOLDER holds a built `dovrin` (build/bin). For each size, one warehouse is made by
# the first PROGRAM_FOLDER's program and filled with that many documents by sqlite3 (an invoice row
# and two invoice lines each, one error-log row for every ten, one number in a hundred with a blank
# behind it, as an earlier version stored it); each program then starts twice on a copy of its own,
# with no window system (the program ends once its window is up). Printed for each program, size
# and start: the instructions of the whole run and those of the warehouse's configuration check.
set -euo pipefail

sizes="1000 100000"
if [ "${1:-}" = "--documents" ]; then
  sizes=$2
  shift 2
fi
if [ $# -lt 1 ]; then
  echo "usage: $0 [--documents \"N...\"] PROGRAM_FOLDER..." >&2
  exit 2
fi
for tool in valgrind callgrind_annotate sqlite3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/dovrin-start-instructions.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The environment of a user of the program whose folders all lie below $1.
user_env() {
  local root=$1
  mkdir -p "$root/registry" "$root/config" "$root/state" "$root/data" "$root/runtime"
  chmod 700 "$root/runtime"
  echo "DOVRIN_REGISTRY_DIR=$root/registry XDG_CONFIG_HOME=$root/config XDG_STATE_HOME=$root/state" \
       "DOVRIN_DATA_DIR=$root/data XDG_RUNTIME_DIR=$root/runtime DOVRIN_EXIT_AFTER_START=1 QT_QPA_PLATFORM=offscreen"
}

# Runs the program of folder $1 for the user below $2 under callgrind; prints the instructions of
# the whole run and of the configuration check.
counted_start() {
  local folder=$1 root=$2 out=$2/callgrind.out
  rm -f "$out"
  # shellcheck disable=SC2046
  env $(user_env "$root") valgrind --tool=callgrind --callgrind-out-file="$out" \
    "$folder/dovrin" >/dev/null 2>"$root/valgrind.log" || { echo "the start failed:" >&2; tail "$root/valgrind.log" >&2; exit 1; }
  local total check
  callgrind_annotate --inclusive=yes "$out" >"$root/annotated.txt" 2>/dev/null
  total=$(awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1; exit}' "$root/annotated.txt")
  check=$(awk '/TEngineWarehouseDataModule::CheckDatabaseConfiguration\(\)/ {gsub(",", "", $1); print $1; exit}' \
          "$root/annotated.txt")
  echo "$total ${check:-0}"
}

# Fills the warehouse file $1 with $2 documents.
fill() {
  local file=$1 n=$2
  sqlite3 "$file" >/dev/null <<SQL
PRAGMA journal_mode=DELETE;
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $n)
INSERT INTO Documents (ID, "User ID", "Transaction Date", ProcessingDate, ReportingDocumentType, DatabaseVersion, UUID)
  SELECT i, 1 + i % 20, 45000 + i % 365, 45400, 1, 435, printf('%08X-0000-4000-8000-%012X', i, i) FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $n)
INSERT INTO "Invoice Properties" (ID, "Document ID", "Invoice Number", "Invoice Date", "Supplier ID", "Customer ID",
                                  Currency, "Total Value excl VAT", "Total Value", DocumentType)
  SELECT i, i, printf('INV-%07d', i) || CASE WHEN i % 100 = 0 THEN ' ' ELSE '' END, 45000 + i % 365, 1 + i % 20,
         21 + i % 50, 'EUR', i % 1000, (i % 1000) * 1.19, 1 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2 * $n)
INSERT INTO "Invoice Lines" (ID, "Invoice properties ID", Description, "Value Excl VAT", "Value Taxable Basis", "Value VAT",
                             "Value Deductible VAT", "Value Non Deductible VAT", "Applied VAT Rate")
  SELECT i, (i + 1) / 2, 'Line ' || i, 100, 100, 19, 19, 0, 19 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $n / 10)
INSERT INTO "Error Log" (ID, "Partner ID", "Invoice Number", "Transaction Date", Message, "Document Name", Date,
                         "Reporter ID", MessageType)
  SELECT i, 'P' || i, printf('ERR-%07d', i), 45000 + i % 365, 'Invoice number is already in database', 'doc' || i || '.xml',
         45400, 'R1', 0 FROM n;
COMMIT;
PRAGMA journal_mode=WAL;
SQL
}

printf '%-40s %10s %6s %16s %16s\n' "program" "documents" "start" "instructions" "of the check"
for n in $sizes; do
  made="$work/made-$n"
  # shellcheck disable=SC2046
  env $(user_env "$made") "$1/dovrin" >/dev/null 2>&1
  fill "$made/data/EngineWarehouse.mdb" "$n"
  for folder in "$@"; do
    root="$work/run-$n-$(echo "$folder" | tr '/' '_')"
    user_env "$root" >/dev/null
    cp "$made/data/EngineWarehouse.mdb" "$root/data/"
    chmod 600 "$root/data/EngineWarehouse.mdb"
    for start in 1 2; do
      read -r total check < <(counted_start "$folder" "$root")
      printf '%-40s %10s %6s %16s %16s\n' "$folder" "$n" "$start" "$total" "$check"
    done
  done
done
