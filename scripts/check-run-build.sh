#!/usr/bin/env bash
# CI: the run command builds what the program needs to run and nothing more, and the program
# starts from that build alone (unattended and offscreen, in a home folder of its own).
# Run on a fresh checkout, before the test command builds everything else.
set -euo pipefail
cd "$(dirname "$0")/.."
# Configured as the test command configures, so that its build after this one rebuilds nothing.
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOVRIN_WERROR="${DOVRIN_WERROR:-OFF}" >/dev/null
bash scripts/run.sh --build-only --jobs "${DOVRIN_JOBS:-$(nproc)}"
for file in dovrin dll/libericapi.so TaalStrShared.Txt ReportingDocument.xsd examples/UStVA_2024_Testfall.xml; do
  [ -e "build/bin/$file" ] || { echo "the run command did not make build/bin/$file" >&2; exit 1; }
done
if compgen -G 'build/bin/*_test' >/dev/null; then
  echo "the run command built test programs" >&2
  exit 1
fi
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" XDG_DATA_HOME="$home/data" \
  XDG_RUNTIME_DIR="$home/run" DOVRIN_EXIT_AFTER_START=1 QT_QPA_PLATFORM=offscreen build/bin/dovrin
# With a display that does not answer, the run command says how to start the program without one.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
code=0
output="$(env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=":$display" HOME="$home" XDG_CONFIG_HOME="$home/config" \
  XDG_STATE_HOME="$home/state" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" \
  bash scripts/run.sh --jobs "${DOVRIN_JOBS:-$(nproc)}" 2>&1)" || code=$?
if [ "$code" != 1 ] || ! grep -qF "xvfb-run -a build/bin/dovrin" <<<"$output" ||
  ! grep -qF "QT_QPA_PLATFORM=offscreen build/bin/dovrin" <<<"$output"; then
  echo "with the display :$display, which does not answer, the run command ended with $code:" >&2
  echo "$output" >&2
  exit 1
fi
echo "The run command builds the program alone, and it starts; without a display that answers it says how to start it."
