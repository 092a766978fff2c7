#!/usr/bin/env bash
# Remakes the README's pictures from a committed key script, with the headless runner,
# scaled 3x with nearest sampling so they stay crisp.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/zimbro ] || { tools/setup.sh; tools/build.sh build; }
if ! command -v convert >/dev/null; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq imagemagick
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=docs/screenshots
build/zimbro --headless --dir "$work" --until 6 --screen "$work/title.png"
# A recorded Beginner week: an auction under way, a shield half painted, Rufs and a buyer.
build/zimbro --headless --dir "$work" --keys docs/pictures/painted_win.keys --until 80.76 \
  --screen "$work/field.png"
for shot in title field; do
  convert "$work/$shot.png" -filter point -resize 300% "$out/$shot.png"
done
echo "remade $out/title.png and $out/field.png"
