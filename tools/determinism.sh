#!/usr/bin/env bash
# The same game on every machine: builds the headless game the plain way and in other ways
# (-march=native, 64-bit ARM run under qemu, wasm run under node), checks each against the
# table of library maths results, plays the golden replays' key scripts and a table of long
# replays on each (the computer against itself at each level, a network game's record), and
# compares the state, the text grid and the screen byte for byte with the plain x86 build's.
# The one command a packager runs; any difference fails it.
# Usage: tools/determinism.sh [--arm] [--native] [--wasm]   (none named: all three)
#        ZIMBRO_JOBS=N builds N files at a time; DETERMINISM_SECONDS=S plays S seconds a replay
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

variants=()
for a in "$@"; do
  case "$a" in
    --arm) variants+=(arm) ;;
    --native) variants+=(native) ;;
    --wasm) variants+=(wasm) ;;
    -h | --help) sed -n '2,9p' "$0"; exit 0 ;;
    *) echo "determinism: unknown option $a (see --help)" >&2; exit 2 ;;
  esac
done
if [ ${#variants[@]} -eq 0 ]; then
  variants=(native arm wasm)
fi
jobs=${ZIMBRO_JOBS:-$(nproc)}
seconds=${DETERMINISM_SECONDS:-6000}  # about 40 weeks of play at the computer's pace
case "$seconds" in '' | *[!0-9]*) echo "determinism: DETERMINISM_SECONDS is no number" >&2; exit 2 ;; esac
out=$root/build-determinism

# What the builds need, installed as tools/setup.sh does.
packages=(cmake ninja-build g++ nlohmann-json3-dev libcli11-dev libpng-dev)
for v in "${variants[@]}"; do
  case "$v" in
    arm) packages+=(crossbuild-essential-arm64 qemu-user) ;;
    wasm) packages+=(emscripten nodejs) ;;
  esac
done
tools/install_packages.sh --quiet "${packages[@]}"

# Builds one variant's TARGET (the headless game) and its maths table into $out/NAME, quietly
# unless it fails.
build() {
  local name=$1 target=$2
  shift 2
  local log="$out/$name.log"
  echo "== building $name"
  if ! { "$@" && cmake --build "$out/$name" -j "$jobs" --target "$target" zimbro_maths_table; } \
    >"$log" 2>&1; then
    tail -30 "$log" >&2
    echo "determinism: the $name build failed (all of it in $log)" >&2
    exit 1
  fi
}
mkdir -p "$out"
native_options=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIMBRO_WINDOW=OFF -DZIMBRO_TESTS=OFF)
build plain zimbro cmake -S . -B "$out/plain" "${native_options[@]}"
for v in "${variants[@]}"; do
  case "$v" in
    native)
      build native zimbro cmake -S . -B "$out/native" "${native_options[@]}" \
        -DCMAKE_CXX_FLAGS=-march=native
      ;;
    arm)
      build arm zimbro cmake -S . -B "$out/arm" "${native_options[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake"
      ;;
    wasm)
      export NODE_PATH=/usr/share/nodejs  # emscripten's own tools run on Debian's node modules
      build wasm zimbro_node emcmake cmake -S . -B "$out/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZIMBRO_GENERATED_DIR="$out/plain/generated"
      ;;
  esac
done

# Runs a variant's game, or with "table" first its maths table.
run() {
  local name=$1 program=zimbro
  shift
  if [ "${1:-}" = table ]; then
    program=tests/maths_table/zimbro_maths_table
    shift
  fi
  case "$name" in
    plain | native) "$out/$name/$program" "$@" ;;
    arm) qemu-aarch64 "$out/arm/$program" "$@" ;;
    wasm)
      [ "$program" = zimbro ] && program=zimbro_node || program=maths_table/zimbro_maths_table
      node --no-experimental-fetch "$out/wasm/$program.js" "$@"
      ;;
  esac
}

failures=0
echo "== the library maths table"
for v in plain "${variants[@]}"; do
  if result=$(run "$v" table --check "$root/tests/maths_table/expected.txt" 2>&1); then
    echo "$v: ${result##*$'\n'}"
  else
    echo "$v: $result" | head -20
    failures=$((failures + 1))
  fi
done

# Plays one case on a variant: its outputs go to $work/CASE/VARIANT/.
work=$out/runs
rm -rf "$work"
play() {
  local name=$1 variant=$2
  shift 2
  local dir="$work/$name/$variant"
  mkdir -p "$dir/game"
  if [ -n "${game_files:-}" ]; then
    for f in $game_files; do cp "$root/$f" "$dir/game/"; done
  fi
  if ! run "$variant" --headless --dir "$dir/game" "$@" --state "$dir/state.json" \
    --text "$dir/text.txt" --screen "$dir/screen.ppm" >"$dir/out.txt" 2>&1; then
    echo "$name on $variant: the game failed: $(tail -3 "$dir/out.txt")"
    return 1
  fi
}

# Compares a case's outputs on each variant with the plain build's: the state, the text grid,
# the screen, a record the run made and the files it left in its game folder.
compare() {
  local name=$1 variant f line=""
  local base="$work/$name/plain"
  local files=(state.json text.txt screen.ppm)
  [ -f "$base/record.keys" ] && files+=(record.keys)
  for f in "$base"/game/*; do
    [ -f "$f" ] && files+=("game/${f##*/}")
  done
  for variant in "${variants[@]}"; do
    local differs=()
    for f in "${files[@]}"; do
      if [ "$f" = record.keys ]; then
        # A record's header names the moment it was made, which differs from run to run.
        cmp -s <(grep -v '^; date ' "$base/$f") <(grep -v '^; date ' "$work/$name/$variant/$f") ||
          differs+=("$f")
      else
        cmp -s "$base/$f" "$work/$name/$variant/$f" || differs+=("$f")
      fi
    done
    if [ ${#differs[@]} -eq 0 ]; then
      line+=" $variant same"
    else
      line+=" $variant DIFFERS (${differs[*]})"
      failures=$((failures + 1))
      diff "$base/state.json" "$work/$name/$variant/state.json" | head -10 || true
    fi
  done
  printf '%-20s%s\n' "$name" "$line"
}

# Plays a case on every variant at once (qemu takes ten times as long as the others), then
# compares. With "record" first, each run also records its keys into its own folder.
case_everywhere() {
  local name=$1 v pid pids=() recording=OFF record=()
  shift
  if [ "${1:-}" = record ]; then
    recording=ON
    shift
  fi
  for v in plain "${variants[@]}"; do
    [ $recording = ON ] && record=(--record "$work/$name/$v/record.keys")
    play "$name" "$v" "$@" "${record[@]}" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid" || failures=$((failures + 1))
  done
  compare "$name"
}

echo "== the golden replays' key scripts"
for case_file in tests/golden/*/case; do
  case_dir=$(dirname "$case_file")
  args=() game_files=""
  while read -r what rest; do
    case "$what" in
      args) read -r -a words <<<"$rest"; args+=("${words[@]}") ;;
      game) game_files+=" $rest" ;;
    esac
  done <"$case_file"
  for i in "${!args[@]}"; do  # a --keys path is the repository's
    if [ "${args[$i]}" = --keys ]; then args[i + 1]=$root/${args[i + 1]}; fi
  done
  if [ -f "$case_dir/keys" ]; then args+=(--keys "$root/$case_dir/keys"); fi
  case_everywhere "golden.$(basename "$case_dir")" "${args[@]}"
done
game_files=""
for v in plain native; do  # the x86 builds write PNG too: the golden cases' own expected files
  if [ "$v" = plain ] || [[ " ${variants[*]} " = *" native "* ]]; then
    if tools/golden.sh --build "$out/$v" >"$out/golden-$v.log" 2>&1; then
      echo "$v: every golden case as expected"
    else
      cat "$out/golden-$v.log"
      failures=$((failures + 1))
    fi
  fi
done

echo "== long games: the computer against itself at each level, $seconds seconds each"
for level in easy normal hard; do
  # Played live on each build (the computer player's reals too, and the keys it typed), and
  # replayed on each from the plain build's record alone (the game's).
  case_everywhere "computer.$level" record --computer both --computer-level "$level" \
    --until "$seconds"
  case_everywhere "replay.$level" --keys "$work/computer.$level/plain/record.keys" \
    --until "$seconds"
  if ! cmp -s "$work/computer.$level/plain/state.json" "$work/replay.$level/plain/state.json"; then
    echo "replay.$level: the record does not play its own game again on the plain build"
    failures=$((failures + 1))
  fi
done

echo "== a network game: two games on this machine, recorded on the plain build"
# Each machine types its own company's keys from the normal level's record; both put the same
# keys before the same polls, so each one's record, replayed alone, is the same game again.
net=$work/network.games
mkdir -p "$net/host" "$net/join"
script=$work/computer.normal/plain/record.keys
code=DET-234  # a join code of the script's own; the two games prove it to each other
timeout 300 "$out/plain/zimbro" --headless --host 0 --code "$code" --keys "$script" --dir "$net/host" \
  --until "$seconds" --record "$net/host.keys" --state "$net/host.json" >"$net/host.log" 2>&1 &
host=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/.*join on port \([0-9]*\).*/\1/p' "$net/host.log")
  [ -n "$port" ] && break
  sleep 0.1
done
if [ -n "$port" ] && timeout 300 "$out/plain/zimbro" --headless --join "127.0.0.1:$port" \
  --code "$code" --keys "$script" --dir "$net/join" --until "$seconds" --record "$net/join.keys" \
  >"$net/join.log" 2>&1 && wait "$host" &&
  cmp -s <(grep -v '^;' "$net/host.keys") <(grep -v '^;' "$net/join.keys"); then
  case_everywhere network --keys "$net/host.keys" --until "$seconds"
  if ! cmp -s "$net/host.json" "$work/network/plain/state.json"; then
    echo "network: the record does not play the network game again on the plain build"
    failures=$((failures + 1))
  fi
else
  kill "$host" 2>/dev/null || true
  echo "network: the two games did not play through to the same record:"
  cat "$net/host.log" "$net/join.log" 2>/dev/null | tail -6
  failures=$((failures + 1))
fi

if [ "$failures" -gt 0 ]; then
  echo "determinism: $failures differences: these builds do not all play the same game"
  exit 1
fi
echo "determinism: ${variants[*]} play the same game as the plain build, byte for byte"
