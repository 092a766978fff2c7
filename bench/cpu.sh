#!/usr/bin/env bash
# CPU use of the game in a real window under Xvfb: idling in the menu, and during play.
# Targets: under 3% of one core in the menu, under 10% during play.
# Usage: bench/cpu.sh [BUILD_DIR]   (needs xvfb: apt-get install xvfb)
set -euo pipefail
build="${1:-build}"
exe="$build/zimbro"
work=$(mktemp -d)
trap 'rm -rf "$work"; kill $xvfb 2>/dev/null || true' EXIT

Xvfb :77 -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=:77 SDL_AUDIODRIVER=dummy

# Seconds of CPU (user + system) the process has used.
cpu_seconds() {
  awk -v hz="$(getconf CLK_TCK)" '{print ($14 + $15) / hz}' "/proc/$1/stat"
}

measure() {  # name, key script, seconds to wait before, seconds to measure
  local name=$1 keys=$2 settle=$3 span=$4
  printf '%s' "$keys" >"$work/keys.txt"
  "$exe" --dir "$work" --keys "$work/keys.txt" 2>/dev/null &
  local pid=$!
  sleep "$settle"
  local a b
  a=$(cpu_seconds $pid)
  sleep "$span"
  b=$(cpu_seconds $pid)
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  awk -v a="$a" -v b="$b" -v s="$span" -v n="$name" 'BEGIN {printf "%-6s %5.1f%% of one core\n", n, 100 * (b - a) / s}'
}

# The menu waits for a key that never comes (the title and the landing take about 25 s).
measure menu "" 30 10
# Play: menu choices, then company 1 drives about the field.
measure play "$(printf '1 p\n2 1\n'; for i in $(seq 10 40 4000); do echo "$i w"; echo "$((i+20)) d"; done)" 35 10
