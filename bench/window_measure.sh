# What the window benchmarks share, sourced by them: an X server and a real audio server of
# their own (a PulseAudio null sink, bench/audio_server.sh), the folder $work, and the
# measures of a running window's process. Everything started here ends at exit.
work=$(mktemp -d)
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
. "$(dirname "${BASH_SOURCE[0]}")/audio_server.sh"
trap 'kill $xvfb 2>/dev/null || true; stop_audio_server; rm -rf "$work"' EXIT
export DISPLAY=$display
start_audio_server "$work"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# CPU seconds (user + system) of the whole process; wake-ups of its game thread.
cpu_seconds() { awk -v hz="$(getconf CLK_TCK)" '{print ($14 + $15) / hz}' "/proc/$1/stat"; }
wakeups() { awk '/ctxt_switches/ {n += $2} END {print n}' "/proc/$1/status"; }

# Appends "CPU% WAKEUPS_PER_S" of process $1 over $2 seconds to file $3.
measure() {
  local a b wa wb
  a=$(cpu_seconds "$1"); wa=$(wakeups "$1")
  sleep "$2"
  b=$(cpu_seconds "$1"); wb=$(wakeups "$1")
  awk -v a="$a" -v b="$b" -v wa="$wa" -v wb="$wb" -v s="$2" \
    'BEGIN {printf "%.2f %.1f\n", 100 * (b - a) / s, (wb - wa) / s}' >>"$3"
}

# Keys typed in the game's window, as a person types them.
key() { xdotool search --sync --name "Zimbro Fandle" windowfocus --sync key "$@" 2>/dev/null; }

# min / median / max of column $2 of file $1
stats() { sort -n -k"$2" "$1" | awk -v c="$2" '{v[NR] = $c} END {printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR]}'; }
