#!/usr/bin/env bash
# Peak memory (VmHWM) of headless runs that play on for 1 M and 10 M polls, without and with
# --audio, as min / median / max of several runs. Goal: the same at any length, and under
# 12 MB with --audio (the speaker streams into the WAV as it plays).
# A second build (OTHER_BUILD_DIR) is measured side by side in the same run, to compare.
# Usage: bench/memory.sh [BUILD_DIR] [RUNS] [OTHER_BUILD_DIR]
set -euo pipefail
build="${1:-build}"
runs="${2:-5}"
other="${3:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Both companies press their plungers every 500 polls: the weeks go by, the prediction
# machine is left, tunes and tones play; 10 M polls are some 700 weeks.
awk 'BEGIN { print "1 p"; print "2 1";
             for (n = 500; n <= 10000000; n += 500) { print n " s"; print n " 5" } }' \
  >"$work/keys.txt"

# Peak resident memory in KB of one run.
peak() {  # exe, polls, extra options...
  local exe=$1 polls=$2
  shift 2
  rm -rf "$work/game" && mkdir "$work/game"
  /usr/bin/time -f "%M" -o "$work/peak" "$exe" --headless --dir "$work/game" \
    --keys "$work/keys.txt" --polls "$polls" "$@" >/dev/null 2>"$work/err" || true
  rm -f "$work/a.wav"
  tail -n 1 "$work/peak"  # after "Command exited with non-zero status", if it failed
}

# min / median / max of the runs, in MB.
summary() {
  sort -n | awk '{ v[NR] = $1 } END {
    printf "%6.1f / %6.1f / %6.1f MB\n", v[1] / 1024, v[int((NR + 1) / 2)] / 1024, v[NR] / 1024 }'
}

measure() {  # label, builds (all or new), polls, extra options...
  local label=$1 which=$2 polls=$3
  shift 3
  local exes=("$build/zimbro")
  if [ -n "$other" ] && [ "$which" = all ]; then
    exes+=("$other/zimbro")
  fi
  for exe in "${exes[@]}"; do
    printf '%-34s %-22s ' "$label" "$(dirname "$exe")"
    for _ in $(seq "$runs"); do
      peak "$exe" "$polls" "$@"
    done | summary
  done
}

echo "peak memory (VmHWM), min / median / max of $runs runs"
measure "1 M polls" all 1000000
measure "10 M polls" all 10000000
measure "1 M polls, --audio (800 MB)" all 1000000 --audio "$work/a.wav"
# 10 M polls of sound pass the 4 GiB a WAV holds: the run stops writing there and fails
# (this build only: another may write 8 GB).
measure "10 M polls, --audio (past 4 GiB)" new 10000000 --audio "$work/a.wav"
echo "its run ended with: $(cat "$work/err")"
