#!/usr/bin/env bash
# What the computer player costs: a `--computer both` game against a plain `--keys` replay of
# its own record, whole process, the same polls. Each program given is measured in turn,
# round after round; min / median / max of the user+system seconds of each run and of the
# ratio computer / replay within each round. Target: at most 1.3 times a plain replay.
# Usage: bench/computer_cost.sh [--callgrind] [RUNS] [POLLS] [PROGRAM...]   (default: 7 runs,
# 3000000 polls, build/zimbro). A run of fewer polls takes a few hundredths of a second, too
# near the kernel's accounting step (10 ms) for a ratio. With --callgrind each pair is run
# once under valgrind's callgrind and its instructions are counted instead: the same count
# on every run and on a loaded machine (about a minute for 3000000 polls).
set -euo pipefail
callgrind=0
if [ "${1:-}" = "--callgrind" ]; then
  callgrind=1
  shift
fi
runs="${1:-7}"
polls="${2:-3000000}"
shift 2 || shift $# || true
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(build/zimbro)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The seconds of CPU one run takes (user + system), from the kernel's accounting.
cpu() {
  /usr/bin/time -f '%U %S' -o "$work/time" "$@" >/dev/null 2>&1
  awk '{printf "%.4f\n", $1 + $2}' "$work/time"
}

for n in "${!programs[@]}"; do
  mkdir -p "$work/dir.$n"
  "${programs[$n]}" --headless --computer both --dir "$work/dir.$n" --polls "$polls" \
    --record "$work/record.$n" >/dev/null
done
if [ "$callgrind" = 1 ]; then
  command -v valgrind >/dev/null || { echo "computer_cost: --callgrind needs valgrind" >&2; exit 2; }
  # The instructions one run executes, as callgrind counts them.
  instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
  }
  for n in "${!programs[@]}"; do
    p=${programs[$n]}
    both=$(instructions "$p" --headless --computer both --dir "$work/dir.$n" --polls "$polls")
    replay=$(instructions "$p" --headless --keys "$work/record.$n" --dir "$work/dir.$n" --polls "$polls")
    printf '%s (%s polls, callgrind)\n' "$p" "$polls"
    echo "$both $replay" | awk '{printf "  --computer both %s   --keys replay %s instructions   ratio %.3f\n", $1, $2, $1 / $2}'
  done
  exit 0
fi
for _ in $(seq "$runs"); do
  for n in "${!programs[@]}"; do
    p=${programs[$n]}
    both=$(cpu "$p" --headless --computer both --dir "$work/dir.$n" --polls "$polls")
    replay=$(cpu "$p" --headless --keys "$work/record.$n" --dir "$work/dir.$n" --polls "$polls")
    echo "$both $replay" | awk '{printf "%s %s %.3f\n", $1, $2, ($2 > 0 ? $1 / $2 : 0)}' \
      >>"$work/run.$n"
  done
done
stats() { sort -g -k"$2" "$1" | awk -v c="$2" '{v[NR] = $c} END {printf "%.3f / %.3f / %.3f", v[1], v[int((NR + 1) / 2)], v[NR]}'; }
for n in "${!programs[@]}"; do
  printf '%s (%s polls, %s runs)\n  --computer both %s s   --keys replay %s s   ratio %s\n' \
    "${programs[$n]}" "$polls" "$runs" "$(stats "$work/run.$n" 1)" "$(stats "$work/run.$n" 2)" \
    "$(stats "$work/run.$n" 3)"
done
