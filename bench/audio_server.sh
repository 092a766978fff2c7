# A real audio server for the window's benchmarks, sourced by them: a private PulseAudio
# daemon whose only sink is a null sink (it plays to nowhere, at a real device's pace), so
# that the game's sound goes through the server as a player's does. Installs pulseaudio
# first when it is missing. Sets SDL_AUDIODRIVER and PULSE_SERVER; stop_audio_server ends it.
# Usage: . bench/audio_server.sh; start_audio_server DIR
start_audio_server() {
  local dir=$1
  if ! command -v pulseaudio >/dev/null 2>&1; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq pulseaudio >/dev/null
  fi
  mkdir -p "$dir/pulse"
  cat >"$dir/pulse/default.pa" <<PA
load-module module-null-sink sink_name=bench
set-default-sink bench
load-module module-native-protocol-unix socket=$dir/pulse/socket auth-anonymous=1
PA
  HOME="$dir/pulse" XDG_RUNTIME_DIR="$dir/pulse" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --disallow-exit --use-pid-file=no --system=false -F "$dir/pulse/default.pa" \
    >"$dir/pulse/log" 2>&1 &
  audio_server_pid=$!
  export PULSE_SERVER="unix:$dir/pulse/socket" SDL_AUDIODRIVER=pulseaudio
  for _ in $(seq 50); do
    [ -S "$dir/pulse/socket" ] && return 0
    sleep 0.1
  done
  echo "the audio server did not start: $(cat "$dir/pulse/log")" >&2
  return 1
}
stop_audio_server() {
  [ -n "${audio_server_pid:-}" ] && kill "$audio_server_pid" 2>/dev/null || true
}
