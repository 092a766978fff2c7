#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")"
# Without a display there is no window to start: say so before installing and building.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${SDL_VIDEODRIVER:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "zimbro: no display could be opened; use --headless to run without one" >&2
  exit 2
fi
tools/setup.sh
tools/build.sh build
exec build/zimbro "$@"
