#!/usr/bin/env bash
# A network game in two real windows under Xvfb, as two players run it on one machine:
#   - the hosting window opens before anyone joins and shows the join code and the exact
#     command to join, in its title (the page it draws says the same);
#   - a joiner that joins with that command starts the game in both windows;
#   - the joiner stopped (SIGSTOP, as a machine that hangs): the host's window goes on and its
#     title says "waiting for the other player", then, once the joiner is lost, the computer
#     plays its company and the title says so;
#   - a joining window closed while the machine it asks says nothing ends at once.
# Usage: tests/net_window_test.sh ZIMBRO_EXE. Exits 77 (skipped) without the tools, which
# tools/setup.sh --tests installs, or in a build without the network game.
set -euo pipefail
exe=$1
. "$(dirname "$0")/window_support.sh"
require_tools Xvfb xdotool
/usr/bin/python3 -c "import Xlib" 2>/dev/null || {
  echo "SKIP: python3-xlib is not installed (tools/setup.sh --tests installs it)"
  exit 77
}

fail() { fail_showing_terminals "$@"; }

new_display net
export DISPLAY=$display

# The name of the first window whose name matches the pattern within $2 seconds, or nothing.
title_within() {
  local pattern=$1 seconds=$2 id
  id=$(timeout "$seconds" xdotool search --sync --name "$pattern" 2>/dev/null | head -1) || true
  [ -n "$id" ] && xdotool getwindowname "$id"
}

mkdir -p "$work/host" "$work/join"
"$exe" --host 0 --listen 127.0.0.1 --code 7kq-m3x --dir "$work/host" 2>"$work/host.err" &
host=$!
pids+=($host)
if grep -q "no network game" "$work/host.err" 2>/dev/null; then
  echo "SKIP: this build plays no network game"
  exit 77
fi

# The host's window, open while nobody has joined, names the code and the whole command.
waiting=$(title_within "join code 7KQ-M3X" 20) || true
[ -n "$waiting" ] || fail "no hosting window showed the join code"
echo "the hosting window's title: $waiting"
command=$(sed -n 's/.*Zimbro Fandle - join code 7KQ-M3X: \(zimbro --join .*\)$/\1/p' <<<"$waiting")
[[ "$command" =~ ^zimbro\ --join\ 127\.0\.0\.1:[0-9]+\ --code\ 7KQ-M3X$ ]] ||
  fail "the title gives no join command: $waiting"
grep -q "they type: $command" "$work/host.err" || fail "the terminal gives another command"
kill -0 $host 2>/dev/null || fail "the host ended while it waited"

# The joiner types what the window says (the program's own name for "zimbro").
read -r -a words <<<"${command#zimbro }"
# Stopped below, it is a session of its own: a test runner's process group may be orphaned,
# and when any member of one exits the kernel hangs up and continues its stopped members.
setsid "$exe" "${words[@]}" --dir "$work/join" 2>"$work/join.err" &
joiner=$!
pids+=($joiner)
# Both games run: two windows, the hosting one no longer showing the code.
for _ in $(seq 200); do
  n=$(xdotool search --name "^Zimbro Fandle$" 2>/dev/null | wc -l || true)
  [ "$n" -ge 2 ] && break
  sleep 0.1
done
[ "$n" -ge 2 ] || fail "the two windows did not both start the game"
grep -q "the other player joined" "$work/host.err" || fail "the host did not say who joined"

# The joining machine hangs: within the 4 seconds the host waits, its window says so.
kill -STOP $joiner
stalled=$(title_within "^Zimbro Fandle - waiting for the other player$" 60) || true
[ -n "$stalled" ] || fail "the host's title never said it was waiting for the other player"
echo "during the stall: $stalled"
# Then the computer takes the lost company, and the game goes on.
lost=$(title_within "^Zimbro Fandle - .*computer" 15) || true
[ -n "$lost" ] || fail "the host's title did not say the computer took over"
echo "after it: $lost"
kill -0 $host 2>/dev/null || fail "the host's game ended"

# A machine that takes the connection and never answers: the joining window waits for it,
# and closing that window ends the program at once, not when the wait is over.
python3 -c '
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen()
print(s.getsockname()[1], flush=True)
c = s.accept()
time.sleep(60)' >"$work/silent.port" &
pids+=($!)
for _ in $(seq 50); do
  [ -s "$work/silent.port" ] && break
  sleep 0.1
done
silent=$(cat "$work/silent.port")
"$exe" --join "127.0.0.1:$silent" --code 7KQ-M3X --dir "$work/join" 2>"$work/silent.err" &
asking=$!
pids+=($asking)
id=$(timeout 20 xdotool search --sync --name "joining 127.0.0.1:$silent" 2>/dev/null | head -1) ||
  true
[ -n "$id" ] || fail "no joining window opened"
sleep 1
/usr/bin/python3 "$(dirname "$0")/close_window.py" "$id"
for _ in $(seq 30); do
  kill -0 $asking 2>/dev/null || break
  sleep 0.1
done
kill -0 $asking 2>/dev/null && fail "the joining window did not end within 3 seconds of its close"
echo "the joining window ended when it was closed: $(tail -1 "$work/silent.err")"
echo "PASS"
