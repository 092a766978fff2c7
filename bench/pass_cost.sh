#!/usr/bin/env bash
# The instructions of one pass of the tick loop, as valgrind's callgrind counts them: the
# whole program as a user runs it (`zimbro --headless --keys`, every source wired), once up
# to the poll before the first week's first pass and once to the end of the week's last
# pass (the week end included); the difference over the 15500 passes between. A count, not
# a time: the same on every run of the same build, so it shows a small change on a busy
# machine, where the wall-clock benchmarks (bench/headless.sh, zimbro_bench) say what it buys.
# Usage: bench/pass_cost.sh [BUILD_DIR...]   (default: build; give the old and the new build)
set -euo pipefail
command -v valgrind >/dev/null || { echo "pass_cost: needs valgrind" >&2; exit 2; }
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(build)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The menu's "p" and "1", then both plungers every 500 polls (the weeks script of
# bench/headless.sh): the first week's passes are polls 4 to 15503.
awk 'BEGIN { print "1 p"; print "2 1";
             for (n = 500; n <= 20000; n += 500) { print n " s"; print n " 5" } }' \
  >"$work/weeks.keys"
first=4
last=15504

instructions() {  # exe, polls
  rm -rf "$work/game" && mkdir "$work/game"
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" --headless --dir "$work/game" \
    --keys "$work/weeks.keys" --polls "$2" 2>&1 >/dev/null |
    awk '/Collected/ { print $4 }'
}

echo "instructions a pass of the first idle week (callgrind, whole process)"
for b in "${builds[@]}"; do
  exe=$b/zimbro
  before=$(instructions "$exe" "$first")
  after=$(instructions "$exe" "$last")
  [ -n "$before" ] && [ -n "$after" ] || { echo "pass_cost: $exe did not run" >&2; exit 1; }
  awk -v b="$before" -v a="$after" -v n=$((last - first)) -v name="$b" \
    'BEGIN { printf "  %-40s %.1f\n", name, (a - b) / n }'
done
