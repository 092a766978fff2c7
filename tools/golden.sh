#!/usr/bin/env bash
# The golden replays: runs the cases under tests/golden (all, or those named) against the
# built game, or with --remake writes the game's outputs over their expected files, on purpose.
# Usage: tools/golden.sh [--remake] [--build DIR] [CASE...]
set -euo pipefail
cd "$(dirname "$0")/.."
remake=OFF
build=build
cases=()
while [ $# -gt 0 ]; do
  case "$1" in
    --remake) remake=ON ;;
    --build) build=$2; shift ;;
    -h|--help) sed -n '2,4p' "$0"; exit 0 ;;
    *) cases+=("$(basename "$1")") ;;  # a case's name or its folder
  esac
  shift
done
build=$(cd "$build" 2>/dev/null && pwd) || { echo "golden: no build folder $build" >&2; exit 2; }
[ -x "$build/zimbro" ] || { echo "golden: no game at $build/zimbro; build it first" >&2; exit 2; }
if [ ${#cases[@]} -eq 0 ]; then
  for c in tests/golden/*/case; do
    cases+=("$(basename "$(dirname "$c")")")
  done
fi
status=0
for name in "${cases[@]}"; do
  [ -f "tests/golden/$name/case" ] || { echo "golden: no case $name" >&2; status=2; continue; }
  cmake -DZIMBRO="$build/zimbro" -DSOURCE_DIR="$PWD" -DCASE_DIR="$PWD/tests/golden/$name" \
    -DWORK_DIR="$build/golden/$name" -DREMAKE="$remake" -P tests/golden/run_case.cmake \
    || status=1
done
exit $status
