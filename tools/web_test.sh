#!/usr/bin/env bash
# Tests of the browser version: (1) the headless host compiled to wasm replays a key script
# under node and writes the same state as the native build, byte for byte; (2) headless
# Chromium plays the served page and shows the same play field as the native build; (3) the
# page's gamepads type the same keys as the window's for the shared table of pad cases; (4) the
# page's layout at three sizes, the key table typed on its keyboard, and Tab in the field; (5)
# the page in network games with the native program in a window (Xvfb): joining a host
# directly and through a relay, hosting through a relay, watching a native host's game (in a
# window and headless), wrong codes refused; (6) the page's watch of a record, its Share links
# and its kept records.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
tools/install_packages.sh emscripten chromium xvfb
tools/web.sh build
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== the wasm headless replay against the native one"
printf '1 p\n2 1\n30 w\n60 d\n90 s\n200 8\n230 4\n400 5\n700 x\n' >"$work/keys.txt"
mkdir -p "$work/native" "$work/wasm"
build/zimbro --headless --dir "$work/native" --keys "$work/keys.txt" --polls 3000 \
  --state "$work/native.json" --text "$work/native.txt"
node --no-experimental-fetch build-web/zimbro_node.js --headless --dir "$work/wasm" \
  --keys "$work/keys.txt" --polls 3000 --state "$work/wasm.json" --text "$work/wasm.txt"
cmp "$work/native.json" "$work/wasm.json"
cmp "$work/native.txt" "$work/wasm.txt"
echo "the same state and screen text, byte for byte"
echo "== the wasm tutorial, through every lesson, against the native one"
build/zimbro --headless --tutorial --dir "$work/native" --keys tests/data/tutorial_through.keys \
  --polls 30000 --state "$work/native_t.json" --text "$work/native_t.txt"
node --no-experimental-fetch build-web/zimbro_node.js --headless --tutorial --dir "$work/wasm" \
  --keys tests/data/tutorial_through.keys --polls 30000 --state "$work/wasm_t.json" \
  --text "$work/wasm_t.txt"
cmp "$work/native_t.json" "$work/wasm_t.json"
cmp "$work/native_t.txt" "$work/wasm_t.txt"
grep -q "T = Tutorial Game" "$work/wasm_t.txt"
echo "the same hand-back to the game's menu"

echo "== the page in headless Chromium"
build/zimbro --headless --dir "$work/native" --polls 1 --screen "$work/menu.png"
printf '1 p\n2 1\n' >"$work/play.txt"
build/zimbro --headless --dir "$work/native" --keys "$work/play.txt" --polls 3 --screen "$work/field.png"
printf '1 t\n' >"$work/tutorial.txt"
build/zimbro --headless --dir "$work/native" --keys "$work/tutorial.txt" --polls 2 \
  --screen "$work/tutorial.png"
(cd web/test && npm install --no-audit --no-fund --silent)
node web/test/browser_test.mjs "$root/build-web/site" "$work/menu.png" "$work/field.png" \
  "$work/tutorial.png"

echo "== the page at three sizes, every key of the game's table, \"?\" in the tutorial, Tab"
node web/test/page_test.mjs "$root/build-web/site"

echo "== the page's watch against the headless run, its Share link, a bad record, the kept records"
node web/test/watch_test.mjs "$root/build-web/site" "$root/build/zimbro"

echo "== the page's gamepads, through a stub navigator.getGamepads"
node web/test/gamepad_test.mjs "$root/build-web/site" "$root/tests/cases/gamepad_cases.json"

echo "== the page in network games: joining a native host, hosting and joining through a relay, watching, a wrong code"
mkdir -p "$work/net"
node web/test/net_test.mjs "$root/build-web/site" "$root/build/zimbro" "$work/net"
