#!/usr/bin/env bash
# Configures and builds the game, its tests and benchmarks into a build folder.
# Usage: tools/build.sh [BUILD_DIR] [extra cmake options...]   (ZIMBRO_JOBS=N builds N at a time)
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
shift || true
werror=OFF
if [ "${CI:-}" = "true" ]; then
  werror=ON
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIMBRO_WERROR="$werror" "$@" >/dev/null
cmake --build "$dir" -j "${ZIMBRO_JOBS:-$(nproc)}"
