#!/usr/bin/env bash
# Audio underruns: the game in a window under Xvfb plays the title's music for 20 s, once on
# an idle machine and once with every processor kept busy by spinning shells; it reports how
# often the audio device came late against the game's clock (an underrun, after which its
# place is brought back) and how often it ran early. min / median / max over the runs.
# Usage: bench/audio.sh [RUNS] [BUILD_DIR]   (SDL's dummy audio driver unless SDL_AUDIODRIVER
# names a real one; needs the tools of tools/setup.sh --tests)
set -euo pipefail
runs="${1:-5}"
exe="${2:-build}/zimbro"
work=$(mktemp -d)
display=:$((100 + RANDOM % 800))
Xvfb "$display" -noreset -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
spinners=()
trap 'kill $xvfb "${spinners[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" ZIMBRO_AUDIO_REPORT=1
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

one_run() {  # appends "LATE EARLY" to file $1
  "$exe" --dir "$work" 2>"$work/err.txt" &
  local pid=$!
  sleep 20
  kill -TERM $pid
  wait $pid || true
  sed -n 's/.*audio: \([0-9]*\) late, \([0-9]*\) early.*/\1 \2/p' "$work/err.txt" >>"$1"
}

for _ in $(seq "$runs"); do
  one_run "$work/idle"
  for _ in $(seq "$(nproc)"); do sh -c 'while :; do :; done' & spinners+=($!); done
  one_run "$work/loaded"
  kill "${spinners[@]}"; wait "${spinners[@]}" 2>/dev/null || true
  spinners=()
done
stats() { sort -n -k"$2" "$1" | awk -v c="$2" '{v[NR] = $c} END {printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR]}'; }
for load in idle loaded; do
  printf '%-7s late (underruns) %s   early %s   in 20 s\n' "$load" \
    "$(stats "$work/$load" 1)" "$(stats "$work/$load" 2)"
done
