#!/usr/bin/env bash
# Whether two builds' computer players type the same keys: the records of `--computer both`
# games (every level and game level, two lengths) and of tournament games (`--records`, every
# game level, against an idle company, random keys and each other level, from the
# tournament's start polls), compared byte for byte but for each record's date line.
# Usage: bench/computer_same_keys.sh OLD_BUILD_DIR NEW_BUILD_DIR [GAMES]   (GAMES: the
# tournament's games per cell, default 4). Exit 0 when every record is the same, 1 otherwise.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 OLD_BUILD_DIR NEW_BUILD_DIR [GAMES]" >&2; exit 2; }
old=$1
new=$2
games=${3:-4}
for d in "$old" "$new"; do
  for p in zimbro zimbro_tournament; do
    [ -x "$d/$p" ] || { echo "computer_same_keys: no $d/$p" >&2; exit 2; }
  done
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
compared=0
differ=0
same() { cmp -s <(grep -v '^; date' "$1") <(grep -v '^; date' "$2"); }
for level in easy normal hard; do
  for gameLevel in beginner expert tycoon; do
    for polls in 400000 2500000; do
      for side in old new; do
        build=$old
        [ "$side" = new ] && build=$new
        rm -rf "$work/dir" && mkdir "$work/dir"
        "$build/zimbro" --headless --computer both --computer-level "$level" \
          --game-level "$gameLevel" --dir "$work/dir" --polls "$polls" \
          --record "$work/$side.keys" >/dev/null
      done
      compared=$((compared + 1))
      if ! same "$work/old.keys" "$work/new.keys"; then
        differ=$((differ + 1))
        echo "differs: --computer both --computer-level $level --game-level $gameLevel --polls $polls"
      fi
    done
  done
done
for side in old new; do
  build=$old
  [ "$side" = new ] && build=$new
  "$build/zimbro_tournament" --games-vs-idle "$games" --games-vs-random "$games" \
    --games-per-side "$games" --threads 3 --game-level all --records "$work/t.$side" \
    >"$work/t.$side.txt"
done
for f in "$work"/t.old/*; do
  compared=$((compared + 1))
  if [ ! -f "$work/t.new/${f##*/}" ] || ! same "$f" "$work/t.new/${f##*/}"; then
    differ=$((differ + 1))
    echo "differs: tournament game ${f##*/}"
  fi
done
if [ "$(ls "$work/t.old" | wc -l)" != "$(ls "$work/t.new" | wc -l)" ]; then
  differ=$((differ + 1))
  echo "differs: the tournaments' numbers of games"
fi
if ! cmp -s "$work/t.old.txt" "$work/t.new.txt"; then
  differ=$((differ + 1))
  echo "differs: the tournaments' tables"
fi
echo "computer_same_keys: $compared records compared, $differ differ"
[ "$differ" = 0 ]
