#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test. The MySQL and ODBC tests run
# against a private MariaDB server that lives for the length of the tests (see
# scripts/with_test_database.sh). DOVRIN_JOBS sets how many jobs build and test at once (all
# cores when it is not set).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DDOVRIN_WERROR="${DOVRIN_WERROR:-OFF}"
export QT_QPA_PLATFORM=offscreen
cd build
bash ../scripts/with_test_database.sh "$PWD/test-database" \
  ctest --output-on-failure --parallel "${DOVRIN_JOBS:-$(nproc)}" --timeout 600
