#!/usr/bin/env bash
# Remakes the screenshots of this folder from the key scripts beside them: each is the
# headless runner's screen at a moment of a recorded game, scaled 3x with nearest sampling.
# Usage: docs/pictures/shots.sh [path/to/zimbro]   (default build/zimbro)
set -euo pipefail
cd "$(dirname "$0")/../.."
zimbro=${1:-build/zimbro}
out=docs/pictures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shot NAME KEYS SECONDS: the screen at the first wait that reaches SECONDS of play.
shot() {
  local name=$1 keys=$2 seconds=$3
  rm -rf "$work/game" && mkdir "$work/game"
  local args=(--headless --dir "$work/game" --until "$seconds" --screen "$work/$name.png")
  [ -n "$keys" ] && args+=(--keys "$out/$keys")
  "$zimbro" "${args[@]}"
  convert "$work/$name.png" -filter point -resize 300% "$out/$name.png"
}

shot title "" 6.57                          # the title, its nine buyers standing on the banner
shot landing "" 11.02                       # the forced landing
shot field painted_win.keys 80.76           # an auction with the can, a shield half painted, a buyer
shot whatif painted_win.keys 140.32         # the WHAT IF machine with figures tried
shot price_entry painted_win.keys 143.92    # the price entry over both ships
shot launch painted_win.keys 174.87         # ship 1 climbing on its jets, ship 2 back down
shot winner painted_win.keys 195.30         # ship 1 at the top
shot award award.keys 108.5                 # Hyam Mighty's award after the first week
echo "remade the screenshots under $out"
