#!/usr/bin/env bash
# Runs a command with the MySQL client library (libmariadb3) of Debian 12's main suite in place of
# the installed one, as a fresh Debian 12 root has it before its security updates:
#
#   bash scripts/with_mysql_client.sh FOLDER COMMAND [ARGUMENTS...]
#
# The package is fetched with "apt-get download" into FOLDER (once; a later run takes it from
# there) and unpacked beside it. The command sees LD_LIBRARY_PATH leading to its library and
# DOVRIN_EXPECTED_MYSQL_CLIENT naming the library file, so that a test can check that QtSql's
# MySQL driver loaded it. Where the package cannot be had, the script exits with 77 (a skip for
# CTest) and says why; with CI set it fails instead.
set -uo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 FOLDER COMMAND [ARGUMENTS...]" >&2
  exit 2
fi
folder=$1
shift
mkdir -p "$folder" && folder=$(cd "$folder" && pwd) || exit 1

unavailable() {
  echo "the MySQL client library of Debian 12's main suite cannot be had: $1" >&2
  [ -n "${CI:-}" ] && exit 1
  exit 77
}

# The version of the main suite, not of its security or update suites; root fetches the package
# lists where apt has none yet.
main_version() {
  apt-cache madison libmariadb3 2>/dev/null | awk -F'|' '$3 ~ / bookworm\/main / { gsub(/ /, "", $2); print $2; exit }'
}
version=$(main_version)
if [ -z "$version" ] && [ "$(id -u)" = 0 ]; then
  apt-get update -qq >/dev/null 2>&1
  version=$(main_version)
fi
[ -n "$version" ] || unavailable "apt knows no libmariadb3 of the suite bookworm/main (apt-get update fetches its lists)"
unpacked="$folder/${version//:/_}"

# Two runs at once fetch the package once.
exec 9>"$folder/.lock"
flock 9
if [ ! -d "$unpacked" ]; then
  download=$(mktemp -d "$folder/download.XXXXXX") || exit 1
  if ! (cd "$download" && apt-get download "libmariadb3=$version" >"$download/apt.log" 2>&1); then
    reason=$(tail -n 3 "$download/apt.log")
    rm -rf "$download"
    unavailable "apt-get download libmariadb3=$version failed: $reason"
  fi
  if ! dpkg-deb -x "$download"/libmariadb3_*.deb "$download/root"; then
    rm -rf "$download"
    unavailable "the package libmariadb3 $version cannot be unpacked"
  fi
  mv "$download/root" "$unpacked" && rm -rf "$download"
fi
flock -u 9

library=$(find "$unpacked" -name libmariadb.so.3 | head -n 1)
[ -n "$library" ] || unavailable "the package libmariadb3 $version holds no libmariadb.so.3"
echo "-- the MySQL client library $version: $library"
export LD_LIBRARY_PATH="$(dirname "$library")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export DOVRIN_EXPECTED_MYSQL_CLIENT="$(readlink -f "$library")"
exec "$@"
