#!/usr/bin/env bash
# Remakes guide.png, the README's annotated play field: the moment of the golden case `week`
# (the recorded Beginner week of painted_win.keys), labelled by field_guide in the game's own
# font. tools/screenshots.sh runs it with the other screens.
# Usage: docs/pictures/guide.sh [path/to/field_guide]   (default build/field_guide)
set -euo pipefail
cd "$(dirname "$0")/../.."
guide=${1:-build/field_guide}
if [ ! -x "$guide" ]; then
  tools/setup.sh
  tools/build.sh build
  cmake --build build --target field_guide
fi
# The case's own moment: its key script and its time.
read -r -a args < <(sed -n 's/^args //p' tests/golden/week/case)
keys="" until=""
for ((i = 0; i < ${#args[@]}; ++i)); do
  case "${args[$i]}" in
    --keys) keys=${args[$((i + 1))]} ;;
    --until) until=${args[$((i + 1))]} ;;
  esac
done
if [ -z "$keys" ] || [ -z "$until" ]; then
  echo "guide: the week case names no keys or time" >&2
  exit 1
fi
"$guide" "$keys" "$until" docs/pictures/guide.png
echo "remade docs/pictures/guide.png"
