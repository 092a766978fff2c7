#!/usr/bin/env bash
# Watching a record in a real window under Xvfb, steered by xdotool as a person would:
#   - Space pauses, P and a poll's number and Enter jump there, Right steps a poll, Shift+Right
#     a second, + and - go through the speeds and stop at 16 and 1/4 times, a week's number
#     and Enter jump to that week; the title says where the watcher stands;
#   - the bar's buttons and its timeline take clicks: the pause button, the step button, a
#     click in the middle of the timeline jumps to the middle of the record;
#   - no key of the person reaches the game: a window into which the game's own keys were
#     typed while it played shows, at a poll jumped to, the very picture of a window that was
#     only jumped there;
#   - K (and the bar's K button) shows each company's last keys beside the timeline, which
#     is shorter then: at poll 9000 both companies' keys are drawn, at the start none, and K
#     again hides them;
#   - a record with a bad line, a record made with other pictures and --watch beside
#     --headless are refused with status 2.
# Usage: tests/host_watch_test.sh ZIMBRO_EXE. Exits 77 (skipped) without the tools, which
# tools/setup.sh --tests installs.
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")/.." && pwd)
record=$here/docs/pictures/award.keys
. "$here/tests/window_support.sh"
require_tools Xvfb xdotool xdpyinfo xwd
fail() { echo "FAIL: $*"; exit 1; }

# Refusals first: they need no display.
printf '1 p\n2 1\n3 plunger\n' >"$work/bad.keys"
status=0
"$exe" --watch "$work/bad.keys" 2>"$work/err.txt" || status=$?
[ "$status" = 2 ] || fail "a bad record: status $status"
grep -q "line 3" "$work/err.txt" || fail "a bad record: $(cat "$work/err.txt")"
printf '; pictures 0123456789abcdef\n1 p\n' >"$work/other.keys"
status=0
"$exe" --watch "$work/other.keys" 2>"$work/err.txt" || status=$?
[ "$status" = 2 ] || fail "a record of other pictures: status $status"
grep -q "0123456789abcdef" "$work/err.txt" || fail "other pictures: $(cat "$work/err.txt")"
status=0
"$exe" --headless --watch "$record" 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "--watch with --headless: status $status"

# Starts watching the record on display $1 and sets $win to its window.
watch_on() {
  mkdir -p "$work/dir.$2"
  DISPLAY=$1 "$exe" --dir "$work/dir.$2" --watch "$record" 2>"$work/err.$2" &
  pids+=($!)
  win=$(DISPLAY=$1 timeout 20 xdotool search --sync --name "Zimbro Fandle" | head -1)
  DISPLAY=$1 xdotool windowfocus "$win"
}

# Waits until the title of window $2 on display $1 contains $3.
title_has() {
  local title=""
  for _ in $(seq 100); do
    title=$(DISPLAY=$1 xdotool getwindowname "$2")
    case "$title" in *"$3"*) return 0 ;; esac
    sleep 0.05
  done
  fail "the title is \"$title\", not \"$3\""
}

new_display a
a=$display
watch_on "$a" a
wa=$win
k() { DISPLAY=$a xdotool key --window "$wa" "$@"; }
k space
title_has "$a" "$wa" "poll 0, speed 1, paused"
k p 3 Return
title_has "$a" "$wa" "week 0, poll 3, speed 1, paused"
k Right
title_has "$a" "$wa" "poll 4, speed 1, paused"
k plus plus plus plus plus
title_has "$a" "$wa" "speed 16, paused"
k minus minus minus minus minus minus minus minus
title_has "$a" "$wa" "speed 1/4, paused"
k equal equal
title_has "$a" "$wa" "poll 4, speed 1, paused"
k shift+Right
title=$(DISPLAY=$a xdotool getwindowname "$wa")
poll=$(echo "$title" | sed -n 's/.*poll \([0-9]*\),.*/\1/p')
[ "$poll" -gt 150 ] && [ "$poll" -lt 250 ] || fail "a second on from poll 4 is poll $poll"
k 1 Return
title_has "$a" "$wa" "week 1, poll 15503, speed 1, paused"
k Home
title_has "$a" "$wa" "week 0, poll 0, speed 1, paused"

# The bar: the lowest 24 rows of the window's 264 (the window is a whole multiple of 320x264).
eval "$(DISPLAY=$a xdotool getwindowgeometry --shell "$wa")"
bar_y() { echo $((HEIGHT - HEIGHT * 24 / 264 + HEIGHT * $1 / 264)); }
click() { DISPLAY=$a xdotool mousemove --window "$wa" "$1" "$2" click 1; }
cell_x() { echo $((WIDTH * (8 * $1 + 4) / 320)); }
click "$(cell_x 0)" "$(bar_y 17)"  # the pause button: plays
sleep 0.5
case "$(DISPLAY=$a xdotool getwindowname "$wa")" in *paused*) fail "the pause button did not play" ;; esac
click "$(cell_x 0)" "$(bar_y 17)"  # and pauses again
title_has "$a" "$wa" "paused"
k p 5 0 Return
title_has "$a" "$wa" "poll 50, speed 1, paused"
click "$(cell_x 3)" "$(bar_y 17)"  # a poll on
title_has "$a" "$wa" "poll 51, speed 1, paused"
k End
title_has "$a" "$wa" ", end"
end=$(DISPLAY=$a xdotool getwindowname "$wa" | sed -n 's/.*poll \([0-9]*\),.*/\1/p')
click $((WIDTH / 2)) "$(bar_y 6)"  # the middle of the timeline
title_has "$a" "$wa" "paused"
title=$(DISPLAY=$a xdotool getwindowname "$wa")
poll=$(echo "$title" | sed -n 's/.*poll \([0-9]*\),.*/\1/p')
[ $((poll - end / 2)) -lt $((end / 40)) ] && [ $((end / 2 - poll)) -lt $((end / 40)) ] ||
  fail "the middle of the timeline of $end polls is poll $poll: $title"

# No key reaches the game: into a playing watch the game's keys go for two seconds (company
# 1's moves and plunger, the F-keys that save, Tab, the arrows; company 2's digits are the
# watcher's own), then it jumps ahead to poll 9000; a watch only jumped there shows the same
# picture, bar and all.
k p 2 0 0 0 Return
title_has "$a" "$wa" "poll 2000, speed 1, paused"
k space
for _ in 1 2 3 4; do
  k w a s d x q z F1 F2 F3 F4 Tab Up Down Left BackSpace
  sleep 0.5
done
k space p 9 0 0 0 Return
title_has "$a" "$wa" "poll 9000, speed 1, paused"
new_display b
b=$display
watch_on "$b" b
wb=$win
DISPLAY=$b xdotool key --window "$wb" space p 9 0 0 0 Return
title_has "$b" "$wb" "poll 9000, speed 1, paused"
sleep 0.3
DISPLAY=$a xwd -silent -id "$wa" -out "$work/a.xwd"
DISPLAY=$b xwd -silent -id "$wb" -out "$work/b.xwd"
bytes=$((WIDTH * HEIGHT * 4))
cmp -s <(tail -c "$bytes" "$work/a.xwd") <(tail -c "$bytes" "$work/b.xwd") ||
  fail "the watch into which keys were typed shows another picture at poll 9000"

# K shows each company's last keys beside the timeline, at the moment the watch stands at.
bar_of() {
  DISPLAY=$b xwd -silent -id "$wb" -out "$work/bar.xwd"
  python3 "$here/tests/watch_bar_pixels.py" "$work/bar.xwd"
}
# Waits until the bar of window b reads $1 (a pattern of watch_bar_pixels.py's line).
bar_reads() {
  local read=""
  for _ in $(seq 40); do
    read=$(bar_of)
    [[ $read =~ $1 ]] && return 0
    sleep 0.05
  done
  fail "the bar reads \"$read\", not /$1/"
}
bar_reads "ticks=[1-9][0-9]* left=4 "
DISPLAY=$b xdotool key --window "$wb" k
bar_reads "left=52 keys1=[1-9][0-9]* keys2=[1-9][0-9]*$"
DISPLAY=$b xdotool key --window "$wb" Home
title_has "$b" "$wb" "poll 0, speed 1, paused"
# At the start the watcher's place (2 pixels) stands on the timeline's first column.
bar_reads "left=5[23] keys1=0 keys2=0$"
DISPLAY=$b xdotool key --window "$wb" k
bar_reads "left=[45] "
DISPLAY=$b xdotool mousemove --window "$wb" "$(cell_x 39)" "$(bar_y 17)" click 1  # [K]
bar_reads "left=5[23] keys1=0 keys2=0$"
echo "PASS"
