#!/usr/bin/env bash
# The headless program as a user runs it, the whole process from exec to exit: the start-up
# (--polls 1), a menu waiting 10^6 polls for a key, 100 idle weeks from the menu and a 20-week
# game (both companies press their plungers every 500 polls, the weeks script of
# bench/memory.sh), and a `--computer both` game to its winner against a plain --keys replay
# of its own record. Every build given is run in turn, round after round, so that a busy
# machine weighs on all alike; figures are min / median / max over the rounds.
# Times are CPU time (user + system, which the kernel accounts to the process; a shared
# machine's waits for a processor are left out), the start-up's wall time as well.
# Goals: start-up under 4 ms, under 0.1 us a waiting poll, at least 15 M polls a second for
# the idle weeks, the 20 weeks under 25 ms, the computer's game at most 1.3 times its replay.
# Usage: bench/headless.sh [-n ROUNDS] [BUILD_DIR...]   (default: 5 rounds of build; give the
# old build and the new one to compare them)
set -euo pipefail
rounds=5
if [ "${1:-}" = "-n" ]; then
  rounds=$2
  shift 2
fi
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(build)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/proc_time" "$(dirname "$0")/tools/proc_time.c"

# The weeks script: the menu's "p" and "1", then both plungers every 500 polls. The pieces
# stand where a plunger does nothing, so the weeks go by idle and each week's prediction
# machine is left at the next press.
awk 'BEGIN { print "1 p"; print "2 1";
             for (n = 500; n <= 2000000; n += 500) { print n " s"; print n " 5" } }' \
  >"$work/weeks.keys"
# The polls after which the 20th and the 100th week are over (checked below).
weeks20=292393
weeks100=1352393

# "WALL CPU" of one run: exe, options...
run() {
  local exe=$1
  shift
  rm -rf "$work/game" && mkdir "$work/game"
  local out
  out=$("$work/proc_time" "$exe" --headless --dir "$work/game" "$@")
  set -- $out
  if [ "$4" != 0 ]; then
    echo "$exe failed (status $4): $*" >&2
    exit 1
  fi
  echo "$1 $2"
}
cpu() { run "$@" | cut -d' ' -f2; }

weeks_done() {  # exe, polls: the week number the game has reached after that many polls
  rm -rf "$work/game" && mkdir "$work/game"
  "$1" --headless --dir "$work/game" --keys "$work/weeks.keys" --polls "$2" \
    --state "$work/state.json" >/dev/null 2>&1
  grep -o '"weekNumber": *[0-9]*' "$work/state.json" | grep -o '[0-9]*$'
}

# The computer's game to its winner: it ends where the computer answers the menu again for
# the next game (its second "p" of the menu), found once with the first build.
first=${builds[0]}/zimbro
rm -rf "$work/game" && mkdir "$work/game"
"$first" --headless --dir "$work/game" --computer both --polls 600000 \
  --record "$work/probe.keys" >/dev/null 2>&1
game_end=$(awk '$2 == "p" { if (++n == 2) { print $1 - 1; exit } }' "$work/probe.keys")
[ -n "$game_end" ] || { echo "the computer's first game did not end in 600000 polls" >&2; exit 1; }
# Every build's computer must play that same game (what it sees, it sees alike): the keys are
# compared, not the record's header, which names the moment it was made.
keys_of() { grep -v '^;' "$1"; }
awk -v end="$game_end" '$1 <= end' "$work/probe.keys" | grep -v '^;' >"$work/reference.keys"

for b in "${!builds[@]}"; do
  exe=${builds[$b]}/zimbro
  for w in "20 $weeks20" "100 $weeks100"; do
    set -- $w
    got=$(weeks_done "$exe" "$2")
    [ "$got" = "$1" ] || echo "note: $exe has week $got, not $1, after $2 polls" >&2
  done
done

for round in $(seq "$rounds"); do
  for b in "${!builds[@]}"; do
    exe=${builds[$b]}/zimbro
    one=$(run "$exe" --polls 1)
    echo "$one" | awk '{ printf "%.3f %.3f\n", $1 * 1000, $2 * 1000 }' >>"$work/start.$b"
    menu=$(cpu "$exe" --polls 1000000)
    awk -v m="$menu" -v o="$(echo "$one" | cut -d' ' -f2)" \
      'BEGIN { printf "%.4f\n", (m - o) / 1e6 * 1e6 }' >>"$work/menu.$b"
    idle=$(cpu "$exe" --keys "$work/weeks.keys" --polls "$weeks100")
    awk -v t="$idle" -v p="$weeks100" 'BEGIN { printf "%.3f\n", p / t / 1e6 }' >>"$work/idle.$b"
    game=$(cpu "$exe" --keys "$work/weeks.keys" --polls "$weeks20")
    awk -v t="$game" 'BEGIN { printf "%.2f\n", t * 1000 }' >>"$work/weeks.$b"
    played=$(cpu "$exe" --computer both --polls "$game_end" --record "$work/rec.$b")
    replay=$(cpu "$exe" --keys "$work/rec.$b" --polls "$game_end")
    awk -v c="$played" -v r="$replay" 'BEGIN { printf "%.3f %.1f %.1f\n", c / r, c * 1000, r * 1000 }' \
      >>"$work/computer.$b"
    cmp -s <(keys_of "$work/rec.$b") "$work/reference.keys" ||
      echo "note: $exe's computer game differs from ${builds[0]}'s" >&2
  done
  echo "round $round of $rounds done" >&2
done

# min / median / max of column $2 of file $1
stats() {
  sort -g -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
    printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR] }'
}
echo "whole process, min / median / max of $rounds rounds (CPU time unless said)"
echo "the computer's game: $game_end polls, to the menu of its next game"
for b in "${!builds[@]}"; do
  echo "${builds[$b]}"
  printf '  %-44s %s ms (CPU %s ms)\n' "start-up, exec to exit, --polls 1 (wall)" \
    "$(stats "$work/start.$b" 1)" "$(stats "$work/start.$b" 2)"
  printf '  %-44s %s us a poll\n' "a waiting menu, (10^6 polls - 1 poll) / 10^6" \
    "$(stats "$work/menu.$b" 1)"
  printf '  %-44s %s M polls/s\n' "100 idle weeks from the menu" "$(stats "$work/idle.$b" 1)"
  printf '  %-44s %s ms\n' "a 20-week game (the weeks script)" "$(stats "$work/weeks.$b" 1)"
  printf '  %-44s %s times (%s ms against %s ms)\n' "--computer both against its --keys replay" \
    "$(stats "$work/computer.$b" 1)" "$(stats "$work/computer.$b" 2)" "$(stats "$work/computer.$b" 3)"
done
