#!/usr/bin/env bash
# Builds the fuzz targets with clang (the game's libraries instrumented too) and runs every
# target from its committed corpus.
# Usage: tools/fuzz.sh [--merge] [--jobs N] [SECONDS_PER_TARGET] [TARGET...]
#   SECONDS   how long each target runs (default 5, the short run CI makes)
#   --merge   keep what was found: the corpus and the new inputs are merged, minimised, back
#             into tests/fuzz/corpus/NAME (commit them, so the corpus grows with the game)
#   --jobs N  run N targets at once (default 1); each target uses one core
#   TARGET    only these targets (names as in fuzz_NAME), not all
# Each target prints its executions, edges covered and corpus size. A new target is one
# file, tests/fuzz/fuzz_NAME.cpp; this script finds it. A target that needs other libFuzzer
# flags than -max_len=8192 names them on one line in tests/fuzz/NAME.options.
set -euo pipefail
cd "$(dirname "$0")/.."
merge=0
jobs=1
seconds=5
only=()
while [ $# -gt 0 ]; do
  case "$1" in
    --merge) merge=1 ;;
    --jobs) jobs="$2"; shift ;;
    [0-9]*) seconds="$1" ;;
    *) only+=("$1") ;;
  esac
  shift
done
dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZIMBRO_FUZZ=ON -DZIMBRO_TESTS=OFF -DZIMBRO_SANITIZE=ON >/dev/null
cmake --build "$dir" -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))"

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# One target: run it, then report (and merge). Its report goes to $results/NAME.
fuzz_one() {
  local target=$1 name=$2 corpus=tests/fuzz/corpus/$2
  local work log report=$results/$2
  work=$(mktemp -d)
  log=$results/$name.log
  mkdir -p "$corpus"
  # A target whose inputs are longer (a whole saved game) names its own flags in one line.
  local flags=(-max_len=8192)
  if [ -f "tests/fuzz/$name.options" ]; then
    read -r -a flags <"tests/fuzz/$name.options"
  fi
  if ASAN_OPTIONS=detect_leaks=1 "$target" -max_total_time="$seconds" -timeout=10 \
       -rss_limit_mb=2048 "${flags[@]}" -print_final_stats=1 "$work" "$corpus" 2>"$log"; then
    status=ok
  else
    status=failed
  fi
  if [ "$status" = ok ] && [ "$merge" = 1 ]; then
    local merged
    merged=$(mktemp -d)
    if "$target" -merge=1 "${flags[@]}" "$merged" "$corpus" "$work" >>"$log" 2>&1; then
      rm -rf "$corpus"
      mkdir -p "$corpus"
      cp "$merged"/* "$corpus"/ 2>/dev/null || true
    else
      status=failed
    fi
    rm -rf "$merged"
  fi
  {
    echo "== fuzz $name for ${seconds}s: $status"
    if [ "$status" = ok ]; then
      local runs edges
      runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
      edges=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
      echo "   executions ${runs:-?}, edges ${edges:-?}, corpus $(ls "$corpus" | wc -l) files" \
           "($(du -sk "$corpus" | cut -f1) KB)"
    else
      tail -40 "$log"
    fi
  } >"$report"
  rm -rf "$work"
}

names=()
for target in "$dir"/tests/fuzz/fuzz_*; do
  name=$(basename "$target")
  name=${name#fuzz_}
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " =~ " $name " ]]; then
    continue
  fi
  names+=("$name")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  fuzz_one "$target" "$name" &
done
wait

status=0
for name in "${names[@]}"; do
  cat "$results/$name"
  grep -q ": failed$" "$results/$name" && status=1
done
exit $status
