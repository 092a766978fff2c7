# What the window tests share, sourced by each after `set -euo pipefail`: the tools they
# need, a folder for their files, the processes they start (ended at exit) and X servers of
# their own.

# Exits 77 (skipped) when one of the named tools is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (tools/setup.sh --tests installs it)"
      exit 77
    fi
  done
}

# $work holds the test's files and $pids every process it starts. At exit each process is
# continued (a test may have stopped one) and ended, and the folder removed.
work=$(mktemp -d)
pids=()
end_test() {
  local p
  for p in "${pids[@]}"; do
    kill -CONT "$p" 2>/dev/null || true
    kill "$p" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap end_test EXIT
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

# Starts an X server of its own, named by $1 among the test's, and sets $display to its
# name. It never resets (a reset when the last client leaves would lose the keyboard layout).
new_display() {
  local file="$work/display.$1"
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$file" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    [ -s "$file" ] && break
    sleep 0.05
  done
  display=":$(cat "$file")"
}

# Ends the test as failed with its message and what each program it started said on its
# terminal (the test keeps that in $work/NAME.err).
fail_showing_terminals() {
  echo "FAIL: $*"
  local f
  for f in "$work"/*.err; do
    [ -f "$f" ] && sed "s|^|$(basename "$f"): |" "$f"
  done
  exit 1
}
