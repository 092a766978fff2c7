#!/usr/bin/env bash
# CPU use and wake-ups of the window while it watches a record (zimbro --watch) under Xvfb:
# at 16 times (the goal: under 10% of one core), at the game's own speed with its sound, and
# beside them the plain window playing the same record as a demo (--keys) at its own pace.
# The record is a 20-week game of the weeks script of bench/headless.sh; each scene is
# measured for 6 s once the field plays. The three take turns, round after round, so that a
# busy machine weighs on all alike; figures are min / median / max over the rounds. The
# sound goes to a real audio server (a PulseAudio null sink, bench/audio_server.sh).
# Usage: bench/watch_cpu.sh [ROUNDS] [PROGRAM]   (default: 5 rounds of build/zimbro; needs
# the tools of tools/setup.sh --tests)
set -euo pipefail
rounds="${1:-5}"
exe="${2:-build/zimbro}"
work=$(mktemp -d)
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
. "$(dirname "$0")/audio_server.sh"
trap 'kill $xvfb 2>/dev/null || true; stop_audio_server; rm -rf "$work"' EXIT
export DISPLAY=$display
start_audio_server "$work"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# The record: the weeks script played headless with --record.
awk 'BEGIN { print "1 p"; print "2 1";
             for (n = 500; n <= 400000; n += 500) { print n " s"; print n " 5" } }' \
  >"$work/weeks.keys"
mkdir -p "$work/game"
"$exe" --headless --dir "$work/game" --keys "$work/weeks.keys" --polls 330000 \
  --record "$work/record.keys" >/dev/null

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
title() { xdotool search --name "Zimbro Fandle" getwindowname 2>/dev/null | head -1; }

for round in $(seq "$rounds"); do
  # Watching at 16 times from the first week's field (a jump to poll 3, then + four times).
  "$exe" --dir "$work/game" --watch "$work/record.keys" 2>/dev/null &
  pid=$!
  sleep 2
  key p 3 Return plus plus plus plus
  sleep 1
  measure $pid 6 "$work/fast"
  case "$(title)" in *"speed 16"*) ;; *) echo "not at 16 times: $(title)" >&2; exit 1 ;; esac
  kill $pid; wait $pid 2>/dev/null || true
  # At the game's own speed, with its sound.
  "$exe" --dir "$work/game" --watch "$work/record.keys" 2>/dev/null &
  pid=$!
  sleep 2
  key p 3 Return
  sleep 1
  measure $pid 6 "$work/own"
  kill $pid; wait $pid 2>/dev/null || true
  # The plain window's demo of the same record: the title and the landing take about 25 s.
  "$exe" --dir "$work/game" --keys "$work/record.keys" 2>/dev/null &
  pid=$!
  sleep 30
  measure $pid 6 "$work/demo"
  kill $pid; wait $pid 2>/dev/null || true
  echo "round $round done" >&2
done

# min / median / max of column $2 of file $1
stats() { sort -n -k"$2" "$1" | awk -v c="$2" '{v[NR] = $c} END {printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR]}'; }
echo "$exe, $rounds rounds, min / median / max"
for scene in "fast:watching at 16 times" "own:watching at 1 time, with sound" \
  "demo:the plain window's --keys demo"; do
  printf '  %-36s CPU %s %% of one core   wake-ups %s /s\n' "${scene#*:}" \
    "$(stats "$work/${scene%%:*}" 1)" "$(stats "$work/${scene%%:*}" 2)"
done
