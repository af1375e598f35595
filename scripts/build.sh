#!/usr/bin/env bash
# Configures and builds Dovrin in build/: everything with all cores, unless DOVRIN_BUILD_TARGET
# names one target and DOVRIN_JOBS the number of jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build --parallel "${DOVRIN_JOBS:-$(nproc)}" ${DOVRIN_BUILD_TARGET:+--target "$DOVRIN_BUILD_TARGET"}
