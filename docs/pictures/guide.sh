#!/usr/bin/env bash
# Remakes guide.png, the README's annotated play field: the recorded Beginner week of
# painted_win.keys at 80.76 seconds, labelled by field_guide in the game's own font.
# Usage: docs/pictures/guide.sh [path/to/field_guide]   (default build/field_guide)
set -euo pipefail
cd "$(dirname "$0")/../.."
guide=${1:-build/field_guide}
[ -x "$guide" ] || { tools/setup.sh; tools/build.sh build; cmake --build build --target field_guide; }
"$guide" docs/pictures/painted_win.keys 80.76 docs/pictures/guide.png
echo "remade docs/pictures/guide.png"
