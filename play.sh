#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
tools/build.sh build
exec build/zimbro "$@"
