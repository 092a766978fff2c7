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
work=$(mktemp -d)
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
. "$(dirname "$0")/audio_server.sh"
trap 'kill $xvfb 2>/dev/null || true; stop_audio_server; rm -rf "$work"' EXIT
export DISPLAY=$display
start_audio_server "$work"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# CPU seconds (user + system) of the whole process; wake-ups of its game thread.
cpu_seconds() { awk -v hz="$(getconf CLK_TCK)" '{print ($14 + $15) / hz}' "/proc/$1/stat"; }
wakeups() { awk '/ctxt_switches/ {n += $2} END {print n}' "/proc/$1/status"; }

# Appends "CPU% WAKEUPS_PER_S" of process $1 over $2 seconds to file $3.
measure() {
  local a b wa wb
  a=$(cpu_seconds "$1"); wa=$(wakeups "$1")
  sleep "$2"
  b=$(cpu_seconds "$1"); wb=$(wakeups "$1")
  awk -v a="$a" -v b="$b" -v wa="$wa" -v wb="$wb" -v s="$2" \
    'BEGIN {printf "%.2f %.1f\n", 100 * (b - a) / s, (wb - wa) / s}' >>"$3"
}

key() { xdotool search --sync --name "Zimbro Fandle" windowfocus --sync key "$@" 2>/dev/null; }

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

# min / median / max of column $2 of file $1
stats() { sort -n -k"$2" "$1" | awk -v c="$2" '{v[NR] = $c} END {printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR]}'; }
for n in "${!programs[@]}"; do
  echo "${programs[$n]}"
  for scene in menu pause play; do
    printf '  %-6s CPU %s %% of one core   wake-ups %s /s\n' "$scene" \
      "$(stats "$work/$scene.$n" 1)" "$(stats "$work/$scene.$n" 2)"
  done
done
