#!/usr/bin/env bash
# The game in a real window under Xvfb, driven by xdotool as a player would:
#   french - on a French layout the digit row types its digits (8 steers, 5 is the plunger),
#            where "_" and "(" stand unshifted; the record shows what the game received.
#   keys   - every character of the game's key table (src/host/sources/typed_keys.cpp), "?"
#            among them, typed on a US and on a French layout into the game's pause, which
#            reads every key; the record shows what the game received.
#   tutorial - "?" typed in the tutorial's first lesson (US and French layouts) starts its
#            demonstration: the record holds the keys the demonstration typed after it.
#   field  - Tab held does not hurry the play field: four games at once, two stopped at the
#            week's start and two 2000 polls into the field, each pair with and without Tab;
#            the field's share of the run takes as long with Tab as without.
#   pace   - three games at once, each on its own display: at its own pace, with Tab held
#            (the title passes four times as fast), and minimised for six seconds (the clock
#            stands still and does not catch up).
#   records - three games in the window, each stopped by closing it, with --keep-records 2:
#            the game's folder keeps the last two games' records, each holding its keys.
#   locale - in a German locale that a library sets as it loads (PRELOAD), a saved game with a
#            real-valued quality is loaded and saved again: the quality keeps its decimals.
# Usage: tests/window_test.sh ZIMBRO_EXE french|keys|tutorial|field|pace|records|locale
# [PRELOAD].
# Exits 77 (skipped) without the tools, which tools/setup.sh --tests installs.
set -euo pipefail
exe=$1
mode=$2
preload=${3:-}
. "$(dirname "$0")/window_support.sh"
require_tools Xvfb xdotool setxkbmap xdpyinfo

# The game's window on display $1, focused.
game_window() {
  local id
  id=$(DISPLAY=$1 timeout 20 xdotool search --sync --name "Zimbro Fandle" | head -1)
  DISPLAY=$1 xdotool windowfocus "$id"
  echo "$id"
}

now() { date +%s.%N; }
fail() { echo "FAIL: $*"; exit 1; }

# The title and the landing at four times the pace (Tab held on display $1); then the menu
# waits.
hurry_title() {
  DISPLAY=$1 xdotool keydown Tab
  sleep 9
  DISPLAY=$1 xdotool keyup Tab
}

# Types each key of $4... into window $2 on display $1, $3 seconds apart.
type_keys() {
  local d=$1 w=$2 gap=$3 k
  shift 3
  for k in "$@"; do
    DISPLAY=$d xdotool key --window "$w" "$k"
    sleep "$gap"
  done
}

# Ends the game $1 (named $2 in the messages, its errors in $3), which must still be running,
# as a person closing the window would; it must end well.
stop_game() {
  kill -0 "$1" 2>/dev/null || fail "$2 ended early: $(cat "$3")"
  kill -TERM "$1"
  wait "$1" || fail "$2 ended with status $?"
}

# Starts the game on display $2 in the background with the arguments after it, timed, for
# the run named $1 (its folder $work/$1 made, its errors in err.txt there): when the game
# ends, "status start end" stands in its file times.
timed_run() {
  local run=$1 d=$2
  shift 2
  mkdir -p "$work/$run"
  (
    start=$(now)
    DISPLAY=$d "$exe" "$@" 2>"$work/$run/err.txt"
    echo "$? $start $(now)" >"$work/$run/times"
  ) &
  pids+=($!)
  echo "$d" >"$work/$run/display"
}

# Waits up to two minutes for each timed run named, which must end well, and sets ${run}_s to
# its seconds.
run_seconds() {
  local run status start end
  for run in "$@"; do
    for _ in $(seq 1200); do
      [ -s "$work/$run/times" ] && break
      sleep 0.1
    done
    [ -s "$work/$run/times" ] || fail "the $run run did not end"
    read -r status start end <"$work/$run/times"
    [ "$status" = 0 ] || fail "the $run run ended with status $status: $(cat "$work/$run/err.txt")"
    declare -g "${run}_s=$(echo "$end - $start" | bc)"
  done
}

case "$mode" in
  french)
    new_display fr
    d=$display
    DISPLAY=$d setxkbmap fr
    DISPLAY=$d "$exe" --dir "$work" --record "$work/rec.txt" 2>"$work/err.txt" &
    game=$!
    pids+=($game)
    w=$(game_window "$d")
    hurry_title "$d"
    # p plays; the digit row's 1 (& on this layout) chooses Beginner; then company 2 steers
    # up with the 8 key (_ on this layout) and plunges with the 5 key (().
    type_keys "$d" "$w" 0.4 p ampersand underscore underscore parenleft eacute
    sleep 1
    stop_game $game "the game" "$work/err.txt"
    keys=$(grep -v "^;" "$work/rec.txt" | awk '{print $2}' | tr '\n' ' ')
    echo "the game received: $keys"
    [ "$keys" = "p 1 8 8 5 2 " ] || fail "expected p 1 8 8 5 2"
    ;;
  records)
    new_display records
    d=$display
    for game in 1 2 3; do
      DISPLAY=$d "$exe" --dir "$work" --keep-records 2 2>"$work/err.txt" &
      g=$!
      pids+=($g)
      w=$(game_window "$d")
      hurry_title "$d"
      # Each game its own keys after p and 1: game 1 steers up, game 2 right, game 3 down.
      type_keys "$d" "$w" 0.4 p 1 "$(echo "w d x" | cut -d' ' -f$game)"
      sleep 1
      kill -TERM $g
      wait $g || fail "game $game ended with status $?: $(cat "$work/err.txt")"
      sleep 1  # the next game begins in another second
    done
    kept=$(ls "$work/records")
    echo "kept: $kept"
    [ "$(echo "$kept" | wc -l)" = 2 ] || fail "expected the last two games' records"
    for f in $kept; do
      [[ $f =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{6}-person-vs-person\.keys$ ]] || fail "a record named $f"
    done
    keys=$(for f in $kept; do grep -v "^;" "$work/records/$f" | awk '{print $2}' | tr '\n' ' '; done)
    echo "the records hold: $keys"
    [ "$keys" = "p 1 d p 1 x " ] || fail "expected the keys of games 2 and 3"
    ;;
  keys)
    # The letters by their place, as on a US layout (on a French one the key that types q
    # gives the game its a), the digits by their place, the rest by the character typed. On
    # a French layout "_" and "(" stand only on the digit row, whose keys are digits.
    letters="a b c d e f g h i j k l m n o q r s t u v w x y z"
    digits="1 2 3 4 5 6 7 8 9 0"
    us_keys="$letters $digits underscore parenleft question space Return"
    us_want="$letters $digits _ ( ? #32 #13"
    fr_keys="q b c d e f g h i j k l comma n o a r s t u v z x y w"
    fr_keys="$fr_keys ampersand eacute quotedbl apostrophe parenleft minus egrave underscore"
    fr_keys="$fr_keys ccedilla agrave question space Return"
    fr_want="$letters $digits ? #32 #13"
    for layout in us fr; do
      new_display "keys_$layout"
      d=$display
      DISPLAY=$d setxkbmap "$layout"
      mkdir -p "$work/$layout"
      DISPLAY=$d "$exe" --dir "$work/$layout" --record "$work/$layout/rec.txt" \
        2>"$work/$layout/err.txt" &
      game=$!
      pids+=($game)
      w=$(game_window "$d")
      hurry_title "$d"
      # The menu's p and Beginner, then p in the week: the pause reads every key until p.
      one=1
      [ "$layout" = fr ] && one=ampersand
      type_keys "$d" "$w" 0.5 p $one p
      eval "names=\$${layout}_keys"
      # shellcheck disable=SC2086 # the names are words
      type_keys "$d" "$w" 0.1 $names p
      sleep 1
      stop_game $game "the $layout game" "$work/$layout/err.txt"
      got=$(grep -v "^;" "$work/$layout/rec.txt" | awk 'NR > 3 {print $2}' | tr '\n' ' ')
      eval "want=\"\$${layout}_want p \""
      echo "$layout layout: the game received: $got"
      [ "$got" = "$want" ] || fail "on the $layout layout expected: $want"
    done
    ;;
  tutorial)
    for layout in us fr; do
      new_display "tutorial_$layout"
      d=$display
      DISPLAY=$d setxkbmap "$layout"
      mkdir -p "$work/t_$layout"
      DISPLAY=$d "$exe" --tutorial --dir "$work/t_$layout" --record "$work/t_$layout/rec.txt" \
        2>"$work/t_$layout/err.txt" &
      game=$!
      pids+=($game)
      w=$(game_window "$d")
      sleep 1
      # The welcome, the first lesson's text, then "?" on its field.
      type_keys "$d" "$w" 0.5 space space question
      sleep 4
      stop_game $game "the $layout game" "$work/t_$layout/err.txt"
      got=$(grep -v "^;" "$work/t_$layout/rec.txt" | awk '{print $2}' | tr '\n' ' ')
      echo "$layout layout: the game received: $got"
      case "$got" in
        "#32 #32 ? "?*) ;;
        *) fail "on the $layout layout \"?\" started no demonstration" ;;
      esac
    done
    ;;
  field)
    printf '1 p\n2 1\n3 _\n' >"$work/short.txt"
    printf '1 p\n2 1\n2000 _\n' >"$work/long.txt"
    for run in short_normal short_fast long_normal long_fast; do
      new_display $run
      timed_run $run "$display" --dir "$work/$run" --keys "$work/${run%_*}.txt"
    done
    for run in short_fast long_fast; do
      fd=$(cat "$work/$run/display")
      game_window "$fd" >/dev/null
      DISPLAY=$fd xdotool keydown Tab
    done
    run_seconds short_normal short_fast long_normal long_fast
    field_normal=$(echo "$long_normal_s - $short_normal_s" | bc)
    field_fast=$(echo "$long_fast_s - $short_fast_s" | bc)
    echo "2000 polls of the field: at its pace $field_normal s, Tab held $field_fast s"
    echo "(to the week's start: $short_normal_s s, Tab held $short_fast_s s)"
    (( $(echo "$short_fast_s * 2 < $short_normal_s" | bc) )) || fail "Tab held did not hurry the title"
    (( $(echo "$field_fast > $field_normal * 0.8" | bc) )) || fail "Tab held hurried the field"
    ;;
  pace)
    # The menu's choices, then the stop key in the first week: the run lasts the title, the
    # landing and the start of the week.
    printf '1 p\n2 1\n3 _\n' >"$work/keys.txt"
    for run in normal fast hidden; do
      new_display $run
      timed_run $run "$display" --dir "$work/$run" --keys "$work/keys.txt" \
        --record "$work/$run/rec.txt"
    done
    fd=$(cat "$work/fast/display")
    hd=$(cat "$work/hidden/display")
    game_window "$fd" >/dev/null
    DISPLAY=$fd xdotool keydown Tab
    hw=$(game_window "$hd")
    sleep 2
    DISPLAY=$hd xdotool windowunmap "$hw"
    sleep 6
    DISPLAY=$hd xdotool windowmap "$hw"
    run_seconds normal fast hidden
    echo "seconds to the stop key: at its pace $normal_s, Tab held $fast_s, minimised 6 s: $hidden_s"
    # The records' keys, without their headers (made at other moments).
    for run in normal fast hidden; do grep -v "^;" "$work/$run/rec.txt" >"$work/$run/keys.txt"; done
    cmp "$work/normal/keys.txt" "$work/fast/keys.txt" || fail "fast-forward changed what the game polled"
    cmp "$work/normal/keys.txt" "$work/hidden/keys.txt" || fail "hiding changed what the game polled"
    (( $(echo "$fast_s * 2.5 < $normal_s" | bc) )) || fail "Tab held did not run the game ~4x as fast"
    (( $(echo "$hidden_s - $normal_s > 4" | bc) )) || fail "the clock did not stand still while minimised"
    (( $(echo "$hidden_s - $normal_s < 9" | bc) )) || fail "the minimised run took far too long"
    ;;
  locale)
    if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
      echo "SKIP: no de_DE.UTF-8 locale (tools/setup.sh --tests makes it)"
      exit 77
    fi
    [ -f "$preload" ] || fail "no preload library given"
    here=$(cd "$(dirname "$0")" && pwd)
    mkdir -p "$work/game"
    # Company 1's quality after a week, with decimals a comma locale would lose.
    sed '29s/^[^,]*/2.222838/' "$here/golden/save/data" >"$work/game/data"
    [ "$(sed -n 29p "$work/game/data" | tr -d '\r')" = "2.222838,0,0" ] || fail "no planted game"
    new_display locale
    d=$display
    DISPLAY=$d setxkbmap us
    before=$(stat -c %Y.%s "$work/game/data")
    DISPLAY=$d LC_ALL=de_DE.UTF-8 LD_PRELOAD=$preload \
      ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" \
      "$exe" --dir "$work/game" --record "$work/rec.txt" 2>"$work/err.txt" &
    game=$!
    pids+=($game)
    # Found by its class: in a UTF-8 locale the window's name is set as UTF-8 text, which
    # xdotool's name search in the C locale does not read.
    w=$(DISPLAY=$d timeout 20 xdotool search --sync --classname zimbro | head -1)
    DISPLAY=$d xdotool windowfocus "$w"
    hurry_title "$d"
    # l loads the planted game (typed again until the menu takes it: keys typed during the
    # title are flushed); once it plays, ( ends the week at once and saves it.
    for _ in $(seq 60); do
      grep -q ' l$' "$work/rec.txt" 2>/dev/null && break
      DISPLAY=$d xdotool key --window "$w" l
      sleep 1
    done
    for _ in $(seq 30); do
      [ "$(stat -c %Y.%s "$work/game/data")" != "$before" ] && break
      DISPLAY=$d xdotool key --window "$w" parenleft
      sleep 2
    done
    sleep 0.5
    kill -0 $game 2>/dev/null || fail "the game ended early: $(cat "$work/err.txt")"
    kill -TERM $game
    wait $game || fail "the game ended with status $?"
    keys=$(awk '{print $2}' "$work/rec.txt" | tr '\n' ' ')
    echo "the game received: $keys"
    [ "$(stat -c %Y.%s "$work/game/data")" != "$before" ] || fail "nothing was saved"
    line=$(sed -n 29p "$work/game/data" | tr -d '\r')
    echo "line 29 of the new save: $line"
    [ "${line%%,*}" = "2.222838" ] || fail "the loaded quality lost its decimals"
    ;;
  *)
    echo "usage: tests/window_test.sh ZIMBRO_EXE french|keys|tutorial|field|pace|locale [PRELOAD]" >&2
    exit 2
    ;;
esac
echo "passed"
