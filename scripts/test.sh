#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test twice: in the environment it is
# given, then under the locale of a German desktop (LANG and LC_ALL of de_DE.UTF-8), where no
# number, date or XML document the program reads or writes may come out otherwise. The MySQL and
# ODBC tests of both runs use one private MariaDB server that lives for the length of the tests
# (see scripts/with_test_database.sh). The tests that read XML documents (label "xml") then run a
# third time with every allocation a mapping of its own (MALLOC_MMAP_THRESHOLD_=1), so that a read
# of memory the parser freed faults. DOVRIN_JOBS sets how many jobs build and test at once (all
# cores when it is not set).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DDOVRIN_WERROR="${DOVRIN_WERROR:-OFF}"
export QT_QPA_PLATFORM=offscreen
cd build
# Every run goes on to the end; the command fails when any failed. Each run's output is kept in
# build/test-run-N.log, and what failed in any of them is told again at the very end.
bash ../scripts/with_test_database.sh "$PWD/test-database" bash -c '
  set -o pipefail
  jobs=$1
  failed=0
  rm -f test-run-1.log test-run-2.log test-run-3.log
  ctest --output-on-failure --parallel "$jobs" --timeout 600 2>&1 | tee test-run-1.log || failed=1
  echo "-- The tests once more under the locale de_DE.UTF-8"
  if [ "$(LC_ALL=de_DE.UTF-8 locale decimal_point 2>/dev/null)" != "," ]; then
    echo "the locale de_DE.UTF-8 cannot be used (scripts/install-deps.sh generates it)" >&2
    exit 1
  fi
  LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 ctest --output-on-failure --parallel "$jobs" --timeout 600 2>&1 |
    tee test-run-2.log || failed=1
  echo "-- The XML tests once more with every allocation a mapping of its own"
  MALLOC_MMAP_THRESHOLD_=1 ctest --output-on-failure --parallel "$jobs" --timeout 600 -L "^xml$" --no-tests=error 2>&1 |
    tee test-run-3.log || failed=1
  echo "-- What the three runs found"
  bash ../scripts/failed_tests.sh "the first run" test-run-1.log
  bash ../scripts/failed_tests.sh "the run under de_DE.UTF-8" test-run-2.log
  bash ../scripts/failed_tests.sh "the XML run with every allocation mapped" test-run-3.log
  exit "$failed"' three-runs "${DOVRIN_JOBS:-$(nproc)}"
