#!/usr/bin/env bash
# Remakes the screens of recorded games under docs/pictures (the README shows two of them):
# each is the screen of a golden case, replayed and compared by tools/golden.sh first, then
# scaled 3x with nearest sampling so it stays crisp. A case that no longer matches is remade
# on purpose first (tools/golden.sh --remake CASE), never here.
# Usage: tools/screenshots.sh [--build DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
if [ "${1:-}" = "--build" ]; then
  build=$2
fi
[ -x "$build/zimbro" ] && [ -x "$build/field_guide" ] || { tools/setup.sh; tools/build.sh "$build"; }
tools/install_packages.sh imagemagick

# picture name, golden case: what each picture shows is in the case's own file.
shots=(title:title landing:landing field:week whatif:whatif price_entry:price_entry
       launch:launch winner:winner award:award)
cases=()
for shot in "${shots[@]}"; do
  cases+=("${shot#*:}")
done
tools/golden.sh --build "$build" "${cases[@]}" >/dev/null
for shot in "${shots[@]}"; do
  name=${shot%%:*}
  # No date chunks, so a picture remade from the same screen is the same file.
  convert "tests/golden/${shot#*:}/screen.png" -filter point -resize 300% \
    -define png:exclude-chunks=date,time "docs/pictures/$name.png"
done
# The README's labelled field, at the moment of the case `week`.
docs/pictures/guide.sh "$build/field_guide"
echo "remade the screens under docs/pictures from the golden cases"
