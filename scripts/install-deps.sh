#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Dovrin needs.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-mysql libqt6sql6-odbc
  libxml2-dev zlib1g-dev libjpeg62-turbo-dev libxlsxwriter-dev libssl-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the private database server of the MySQL and ODBC tests, its ODBC driver and driver manager
  mariadb-server mariadb-client odbc-mariadb unixodbc
  # the declarations of the driver manager and of the MySQL client library the database layer calls
  unixodbc-dev libmariadb-dev
  iso-codes unzip xauth xvfb fonts-dejavu-core locales
  # xmllint, which the tests of the reporting-document schema read documents with
  libxml2-utils
  # SQLite's own command-line program, which tests read the embedded warehouse with
  sqlite3
  # the metrics of Arial and Courier New, in which the paper forms are drawn
  fonts-liberation
  # the desktop's opener behind "View" and "View 'eric.log'", and a PDF viewer for the print file
  xdg-utils xpdf
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The test command runs the tests once more under a German desktop's locale, and some tests
# switch to it for a moment. /etc/locale.gen lists it, so that the locales package keeps it when it
# generates its locales anew (as an upgrade of the package does, dropping those the file omits).
german=de_DE.UTF-8
if [ -f /etc/locale.gen ] && ! grep -qx "$german UTF-8" /etc/locale.gen; then
  if grep -qx "# *$german UTF-8" /etc/locale.gen; then
    sed -i "s/^# *$german UTF-8\$/$german UTF-8/" /etc/locale.gen
  else
    echo "$german UTF-8" >>/etc/locale.gen
  fi
fi
# A usable German locale writes a decimal comma; without it the C library falls back to C's point.
german_point() { LC_ALL=$german locale decimal_point 2>/dev/null || true; }
if [ "$(german_point)" != "," ]; then
  localedef -i de_DE -f UTF-8 "$german" || { echo "the locale $german could not be generated" >&2; exit 1; }
  if [ "$(german_point)" != "," ]; then
    echo "the locale $german was generated but cannot be used" >&2
    exit 1
  fi
fi
