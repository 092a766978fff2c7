#!/usr/bin/env bash
# The browser version. "tools/web.sh build" builds the page into build-web/site (plain static
# files); "tools/web.sh serve" serves that folder on http://127.0.0.1:8000 for trying.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-build}" in
  build)
    tools/install_packages.sh emscripten
    if [ ! -f build/generated/builtin_pictures.cpp ] || [ ! -f build/icons/zimbro-fandle-32.png ]; then
      echo "The first build of the page also builds the native game (its pictures and icon): a few minutes"
      tools/setup.sh; tools/build.sh build
    fi
    export NODE_PATH=/usr/share/nodejs
    emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DZIMBRO_GENERATED_DIR="$PWD/build/generated" >/dev/null
    cmake --build build-web -j "${JOBS:-$(nproc)}"
    echo "The page is in build-web/site"
    ;;
  serve)
    exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web/site
    ;;
  *)
    echo "usage: tools/web.sh build|serve" >&2
    exit 2
    ;;
esac
