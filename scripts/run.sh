#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program on the embedded default warehouse.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # No display: run the window on a virtual one.
  exec xvfb-run -a build/bin/dovrin
fi
exec build/bin/dovrin
