#!/usr/bin/env bash
# The window's sound through a real audio server (a PulseAudio null sink, recorded from its
# monitor) against the headless run's WAV of the same key script: the title, the landing and
# a week that is paused twice, silences long enough for the audio device to be closed (the
# menu, the pauses), each followed by a sound that opens it again. Every sound of the window
# is the headless one, in its place (tests/tools/sound_compare.cpp), and the device was
# opened again after the silences.
# Usage: tests/window_sound_test.sh ZIMBRO_EXE SOUND_COMPARE_EXE
# Exits 77 (skipped) without the tools, which tools/setup.sh --tests installs.
set -euo pipefail
exe=$1
compare=$2
for tool in Xvfb xdpyinfo pulseaudio parec; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (tools/setup.sh --tests installs it)"
    exit 77
  fi
done
work=$(mktemp -d)
xvfb=""
. "$(dirname "$0")/../bench/audio_server.sh"
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  stop_audio_server
  rm -rf "$work"
}
trap cleanup EXIT
unset SDL_VIDEODRIVER
fail() { echo "FAIL: $*"; exit 1; }

# The menu's choices typed ahead; a second of the week, then the pause for 3 s (its loop
# polls 20 times a second), a second more and another pause, then the stop key.
cat >"$work/keys.txt" <<KEYS
1 p
2 1
400 p
460 p
660 p
720 p
900 _
KEYS

Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
  >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
export DISPLAY=":$(cat "$work/display")"
start_audio_server "$work" "$work/window.raw" || fail "no audio server"

ZIMBRO_AUDIO_REPORT=1 timeout 120 "$exe" --dir "$work" --keys "$work/keys.txt" \
  2>"$work/err.txt" >/dev/null || fail "the window's run ended with status $?: $(cat "$work/err.txt")"
sleep 0.5  # the last sound reaches the recorder
stop_audio_server
"$exe" --headless --dir "$work" --keys "$work/keys.txt" --audio "$work/headless.wav" >/dev/null ||
  fail "the headless run failed"

opens=$(sed -n 's/.*audio: .* \([0-9]*\) opens.*/\1/p' "$work/err.txt")
echo "the audio device was opened $opens times"
[ -n "$opens" ] && [ "$opens" -ge 3 ] || fail "the device never slept: $(cat "$work/err.txt")"
"$compare" "$work/headless.wav" "$work/window.raw"
