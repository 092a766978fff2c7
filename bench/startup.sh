#!/usr/bin/env bash
# Start-up of the window under Xvfb: the time from exec to the first picture shown (the first
# damage the X server reports on the game's window) and the peak memory (VmHWM) 3 s later.
# Each program given is measured in turn, round after round; min / median / max.
# Targets: under 100 ms and under 20 MB.
# With --headless, the start-up of a headless run instead: `--headless --polls 1`, from exec
# to exit, and how many shared libraries the program loads. Target: under 4 ms.
# Usage: bench/startup.sh [--headless] [RUNS] [PROGRAM...]   (default: 10 runs of build/zimbro;
# the window's needs the tools of tools/setup.sh --tests)
set -euo pipefail
headless=false
if [ "${1:-}" = "--headless" ]; then
  headless=true
  shift
fi
runs="${1:-10}"
shift || true
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(build/zimbro)
work=$(mktemp -d)
# stats FILE COLUMN DIVISOR [DECIMALS]: min / median / max of a column
stats() { sort -n -k"$2" "$1" | awk -v c="$2" -v d="$3" -v p="${4:-1}" '{v[NR] = $c / d} END {f = "%." p "f"; printf f " / " f " / " f, v[1], v[int((NR + 1) / 2)], v[NR]}'; }

if $headless; then
  trap 'rm -rf "$work"' EXIT
  cc -O2 -o "$work/exec_time" "$(dirname "$0")/tools/exec_time.c"
  for n in "${!programs[@]}"; do  # one run each first: the files are in the page cache
    "$work/exec_time" "${programs[$n]}" --headless --polls 1 --dir "$work" >/dev/null
  done
  for _ in $(seq "$runs"); do
    for n in "${!programs[@]}"; do
      "$work/exec_time" "${programs[$n]}" --headless --polls 1 --dir "$work" >>"$work/run.$n"
    done
  done
  for n in "${!programs[@]}"; do
    libraries=$(LD_TRACE_LOADED_OBJECTS=1 "${programs[$n]}" | wc -l)
    failed=$(awk '$2 != 0' "$work/run.$n" | wc -l)
    printf '%s\n  --headless --polls 1, exec to exit %s ms   %s shared libraries%s\n' \
      "${programs[$n]}" "$(stats "$work/run.$n" 1 1 2)" "$libraries" \
      "$([ "$failed" -eq 0 ] || echo "   ($failed runs failed)")"
  done
  exit 0
fi

cc -O2 -o "$work/first_frame" "$(dirname "$0")/tools/first_frame.c" -lX11 -lXdamage
display=:$((100 + RANDOM % 800))
Xvfb "$display" -noreset -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display SDL_AUDIODRIVER=dummy
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

for _ in $(seq "$runs"); do
  for n in "${!programs[@]}"; do
    "$work/first_frame" 3 "${programs[$n]}" --dir "$work" >>"$work/run.$n"
  done
done
for n in "${!programs[@]}"; do
  printf '%s\n  exec to first frame %s ms   peak memory %s MB\n' "${programs[$n]}" \
    "$(stats "$work/run.$n" 1 1)" "$(stats "$work/run.$n" 2 1024)"
done
