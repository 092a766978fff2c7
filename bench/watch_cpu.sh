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
. "$(dirname "$0")/window_measure.sh"

# The record: the weeks script played headless with --record.
awk 'BEGIN { print "1 p"; print "2 1";
             for (n = 500; n <= 400000; n += 500) { print n " s"; print n " 5" } }' \
  >"$work/weeks.keys"
mkdir -p "$work/game"
"$exe" --headless --dir "$work/game" --keys "$work/weeks.keys" --polls 330000 \
  --record "$work/record.keys" >/dev/null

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

echo "$exe, $rounds rounds, min / median / max"
for scene in "fast:watching at 16 times" "own:watching at 1 time, with sound" \
  "demo:the plain window's --keys demo"; do
  printf '  %-36s CPU %s %% of one core   wake-ups %s /s\n' "${scene#*:}" \
    "$(stats "$work/${scene%%:*}" 1)" "$(stats "$work/${scene%%:*}" 2)"
done
