#!/usr/bin/env bash
# CPU use and wake-ups of the game in a real window under Xvfb: idling in the menu, paused,
# and while both players steer. Each program given is measured in turn, round after round,
# so that a busy machine weighs on all alike; figures are min / median / max over the rounds.
# Targets: under 0.5% of one core in the menu and paused, under 2% during play.
# The sound goes to a real audio server (a PulseAudio null sink at a sound card's latency,
# bench/audio_server.sh, which installs it), as a player's does; SDL's dummy driver would
# leave out the audio device's own work. Each scene is measured for 10 s.
# Usage: bench/cpu.sh [ROUNDS] [PROGRAM...]   (default: 5 rounds of build/zimbro; needs the
# tools of tools/setup.sh --tests)
set -euo pipefail
rounds="${1:-5}"
shift || true
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(build/zimbro)
. "$(dirname "$0")/window_measure.sh"

# Play: the menu's choices, then both companies steer back and forth all week.
{ printf '1 p\n2 1\n'
  for i in $(seq 10 60 12000); do
    echo "$i w"; echo "$((i + 15)) 8"; echo "$((i + 30)) d"; echo "$((i + 45)) 6"
  done; } >"$work/play.txt"

for round in $(seq "$rounds"); do
  for n in "${!programs[@]}"; do
    exe=${programs[$n]}
    # The menu and the pause, typed by the player (the title and the landing take ~25 s).
    "$exe" --dir "$work" 2>/dev/null &
    pid=$!
    sleep 27
    measure $pid 10 "$work/menu.$n"
    key p; sleep 0.3; key 1; sleep 3; key p; sleep 1
    measure $pid 10 "$work/pause.$n"
    kill $pid; wait $pid 2>/dev/null || true
    "$exe" --dir "$work" --keys "$work/play.txt" 2>/dev/null &
    pid=$!
    sleep 30
    measure $pid 10 "$work/play.$n"
    kill $pid; wait $pid 2>/dev/null || true
  done
  echo "round $round done" >&2
done

for n in "${!programs[@]}"; do
  echo "${programs[$n]}"
  for scene in menu pause play; do
    printf '  %-6s CPU %s %% of one core   wake-ups %s /s\n' "$scene" \
      "$(stats "$work/$scene.$n" 1)" "$(stats "$work/$scene.$n" 2)"
  done
done
