# A real audio server for the window's benchmarks and tests, sourced by them: a private
# PulseAudio daemon whose only sink is a null sink at the game's own format (48000 Hz, mono,
# 16 bits: it plays to nowhere, at a real device's pace, and passes the samples through
# untouched), so that the game's sound goes through the server as a player's does.
# A reader of the sink's monitor stands by all along at a sound card's latency: an idle null
# sink otherwise sleeps in blocks of two seconds and leaves a newly opened stream waiting up
# to that long, which no sound card does. The reader keeps what it hears in a file when
# asked (start_audio_server DIR CAPTURE), as raw samples of that format.
# Installs pulseaudio through tools/setup.sh --tests when it is missing. Sets SDL_AUDIODRIVER
# and PULSE_SERVER; stop_audio_server ends the reader and the server.
# Usage: . bench/audio_server.sh; start_audio_server DIR [CAPTURE]
start_audio_server() {
  local dir=$1 capture=${2:-/dev/null}
  if ! command -v pulseaudio >/dev/null 2>&1 || ! command -v parec >/dev/null 2>&1; then
    "$(dirname "${BASH_SOURCE[0]}")/../tools/setup.sh" --tests >&2
  fi
  mkdir -p "$dir/pulse"
  cat >"$dir/pulse/default.pa" <<PA
load-module module-null-sink sink_name=bench format=s16le rate=48000 channels=1
set-default-sink bench
load-module module-native-protocol-unix socket=$dir/pulse/socket auth-anonymous=1
PA
  HOME="$dir/pulse" XDG_RUNTIME_DIR="$dir/pulse" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --disallow-exit --use-pid-file=no --system=false -F "$dir/pulse/default.pa" \
    >"$dir/pulse/log" 2>&1 &
  audio_server_pid=$!
  export PULSE_SERVER="unix:$dir/pulse/socket" SDL_AUDIODRIVER=pulseaudio
  local up=""
  for _ in $(seq 50); do
    [ -S "$dir/pulse/socket" ] && up=1 && break
    sleep 0.1
  done
  if [ -z "$up" ]; then
    echo "the audio server did not start: $(cat "$dir/pulse/log")" >&2
    return 1
  fi
  parec -d bench.monitor --latency-msec=20 --format=s16le --rate=48000 --channels=1 --raw \
    >"$capture" 2>"$dir/pulse/reader.log" &
  audio_reader_pid=$!
  # The sink takes up the reader's latency at the end of the block it sleeps in.
  sleep 2.5
  kill -0 "$audio_reader_pid" 2>/dev/null || {
    echo "the monitor reader did not start: $(cat "$dir/pulse/reader.log")" >&2
    return 1
  }
}
stop_audio_server() {
  [ -n "${audio_reader_pid:-}" ] && kill "$audio_reader_pid" 2>/dev/null || true
  [ -n "${audio_reader_pid:-}" ] && wait "$audio_reader_pid" 2>/dev/null || true
  [ -n "${audio_server_pid:-}" ] && kill "$audio_server_pid" 2>/dev/null || true
}
