#!/usr/bin/env bash
# A network game watched in a real window under Xvfb, as a person watches one:
#   - two windows play a game (the host answers the menu), and a third comes late with the
#     host's address and code: the host says it watches from a poll well into the game;
#   - the watching window's title shows the game's poll going on, a few polls behind;
#   - Space in the watching window pauses the watch (its title says so) and goes on, Home
#     plays the game again from its start and End goes back to the host's edge; the players'
#     game never waits for it;
#   - K shows each company's last keys beside the timeline: the keys the host's player types
#     come to company 1's side, none to company 2's;
#   - the timeline grows with the game: a tick for week 0 when the watcher comes, and one for
#     week 1 once the host's game reaches it (read from the bar's pixels).
# Usage: tests/net_watch_window_test.sh ZIMBRO_EXE. Exits 77 (skipped) without the tools,
# which tools/setup.sh --tests installs, or in a build without the network game.
set -euo pipefail
exe=$1
. "$(dirname "$0")/window_support.sh"
require_tools Xvfb xdotool xwd
here=$(cd "$(dirname "$0")/.." && pwd)

fail() { fail_showing_terminals "$@"; }

new_display watch
export DISPLAY=$display

# The id of the first window whose name matches the pattern within $2 seconds, or nothing.
window_within() {
  timeout "$2" xdotool search --sync --name "$1" 2>/dev/null | head -1 || true
}
# The poll in the watching window's title, or nothing.
watched_poll() {
  xdotool getwindowname "$watcher_window" 2>/dev/null | sed -n 's/.*watching: week [0-9]*, poll \([0-9]*\),.*/\1/p'
}

mkdir -p "$work/host" "$work/join" "$work/watch"
# The players keep no records of the game: their folders go with the test's at its end.
"$exe" --host 0 --listen 127.0.0.1 --code 7kq-m3x --keep-records 0 --dir "$work/host" 2>"$work/host.err" &
pids+=($!)
host_window=$(window_within "join code 7KQ-M3X" 20)
[ -n "$host_window" ] || fail "no hosting window showed the join code"
port=$(sed -n 's/.*join on port \([0-9]*\) .*/\1/p' "$work/host.err" | head -1)
[ -n "$port" ] || fail "the host named no port"
"$exe" --join "127.0.0.1:$port" --code 7kq-m3x --keep-records 0 --dir "$work/join" 2>"$work/join.err" &
pids+=($!)
for _ in $(seq 200); do
  grep -q "the other player joined" "$work/host.err" && break
  sleep 0.1
done
grep -q "the other player joined" "$work/host.err" || fail "the joiner did not join"

# The host's player starts a Beginner game; the game runs on a while. A key during the
# landing ends it; the menu stands there by 20 s in any case.
sleep 14
xdotool key --window "$host_window" p
sleep 8
xdotool key --window "$host_window" p
sleep 1
xdotool key --window "$host_window" 1
sleep 10

"$exe" --watch "127.0.0.1:$port" --code 7kq-m3x --dir "$work/watch" 2>"$work/watch.err" &
watcher=$!
pids+=($watcher)
watcher_window=$(window_within "watching: week" 20)
[ -n "$watcher_window" ] || fail "no watching window"
from=$(sed -n 's/.*is watching from poll \([0-9]*\).*/\1/p' "$work/host.err" | head -1)
[ -n "$from" ] && [ "$from" -gt 0 ] || fail "the watcher came at poll '${from}', not late"
echo "the watcher came at poll $from"

# It catches up, and plays on as the game goes.
first=""
for _ in $(seq 100); do
  first=$(watched_poll)
  [ -n "$first" ] && [ "$first" -ge "$from" ] && break
  sleep 0.1
done
[ -n "$first" ] && [ "$first" -ge "$from" ] || fail "the watcher did not catch up to poll $from"
sleep 2
later=$(watched_poll)
[ -n "$later" ] && [ "$later" -gt "$first" ] || fail "the watched game stood at poll $first"
echo "watching: poll $first, then $later"

# Space pauses the watch and goes on: the watcher's keys steer the watch alone.
xdotool key --window "$watcher_window" space
paused=$(window_within "watching: .*, paused" 10)
[ -n "$paused" ] || fail "Space did not pause the watch"
xdotool key --window "$watcher_window" space
for _ in $(seq 50); do
  xdotool getwindowname "$watcher_window" | grep -q paused || break
  sleep 0.1
done
xdotool getwindowname "$watcher_window" | grep -q paused && fail "Space did not go on"
# Home goes back to the game's start (played again from nothing), End to the host's edge.
xdotool key --window "$watcher_window" Home
back=""
for _ in $(seq 50); do
  back=$(watched_poll)
  [ -n "$back" ] && [ "$back" -lt "$first" ] && break
  sleep 0.1
done
[ -n "$back" ] && [ "$back" -lt "$first" ] || fail "Home did not go back (poll '${back}')"
xdotool key --window "$watcher_window" End
edge=""
for _ in $(seq 100); do
  edge=$(watched_poll)
  [ -n "$edge" ] && [ "$edge" -gt "$later" ] && break
  sleep 0.1
done
[ -n "$edge" ] && [ "$edge" -gt "$later" ] || fail "End did not go to the game's edge (poll '${edge}')"
echo "Home: poll $back, End: poll $edge"

# The bar of the watching window, as tests/watch_bar_pixels.py reads it.
bar_of() {
  xwd -silent -id "$watcher_window" -out "$work/bar.xwd"
  python3 "$here/tests/watch_bar_pixels.py" "$work/bar.xwd"
}
# Waits up to $2 tenths of a second until the bar reads $1 (a pattern of its line).
bar_reads() {
  local read=""
  for _ in $(seq "$2"); do
    read=$(bar_of)
    [[ $read =~ $1 ]] && return 0
    sleep 0.1
  done
  fail "the bar reads \"$read\", not /$1/"
}
# (the watcher's place, at the live edge, stands where company 2's keys go once shown)
bar_reads "^ticks=1 left=[45] keys1=0 " 50
xdotool key --window "$watcher_window" k
bar_reads "^ticks=1 left=5[23] keys1=0 keys2=0$" 50
# Typed into the host's window as its player types: the window has the keyboard's focus.
xdotool windowfocus --sync "$host_window"
xdotool key --delay 150 w d w d w d
xdotool windowfocus --sync "$watcher_window"
bar_reads "^ticks=1 left=5[23] keys1=[1-9][0-9]* keys2=0$" 100
echo "K: the host's keys beside the live timeline"
xdotool key --window "$watcher_window" k
# Week 1 comes some 95 s of game time after the level was chosen.
for _ in $(seq 120); do
  xdotool getwindowname "$watcher_window" | grep -q "watching: week 1," && break
  sleep 1
done
xdotool getwindowname "$watcher_window" | grep -q "watching: week 1," ||
  fail "the watched game did not reach week 1"
# Its tick stands beside the watcher's place until the game has gone on a little.
bar_reads "^ticks=2 " 150
echo "the live timeline gained week 1's tick"
grep -q "differs" "$work/watch.err" && fail "the watched game differs from the host's"
kill -0 $watcher 2>/dev/null || fail "the watcher ended"
echo "PASS"
