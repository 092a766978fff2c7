#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and test, when any is missing.
# Usage: tools/setup.sh [--tests]   (--tests adds the tools of the window tests and benchmarks:
# a virtual X display, a keyboard layout switcher and a key sender, an audio server and its
# recorder, python's X library to close a window as its close button does, and the German
# and French locales the number tests run in)
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev
          libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev
          libsodium-dev libwebsockets-dev
          appstream desktop-file-utils)
if [ "${1:-}" = "--tests" ]; then
  packages+=(xvfb xdotool x11-xkb-utils x11-utils x11-apps libxdamage-dev locales
            pulseaudio pulseaudio-utils python3-xlib)
fi

"$(dirname "$0")/install_packages.sh" "${packages[@]}"

if [ "${1:-}" = "--tests" ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  SUDO=$sudo "$(dirname "$0")/make_locales.sh" || echo "the number tests will skip the locales they lack"
fi
