#!/usr/bin/env bash
# Installs what is needed, builds what the program needs to run (not the tests and benchmarks)
# and starts it on the embedded default warehouse.
#   --build-only   stop after the build, before the program starts
#   --jobs N       build with N jobs (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
jobs="$(nproc)"
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --jobs) jobs="${2:?--jobs needs a number}"; shift ;;
    *) echo "usage: bash scripts/run.sh [--build-only] [--jobs N]" >&2; exit 2 ;;
  esac
  shift
done
bash scripts/install-deps.sh
DOVRIN_BUILD_TARGET=dovrin_program DOVRIN_JOBS="$jobs" bash scripts/build.sh
echo "Built the program in build/bin/."
[ "$build_only" = 1 ] && exit 0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "There is no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "Start it on a virtual display:  xvfb-run -a build/bin/dovrin" >&2
  echo "or without any window system:  QT_QPA_PLATFORM=offscreen build/bin/dovrin" >&2
  exit 1
fi
if [ "${QT_QPA_PLATFORM:-}" = offscreen ]; then
  echo "Starting build/bin/dovrin with QT_QPA_PLATFORM=offscreen: its window is not shown; Ctrl+C ends it."
else
  echo "Starting build/bin/dovrin (closing its window ends it)."
fi
exec build/bin/dovrin
