#!/usr/bin/env bash
# Installs what is missing, builds the game and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh --tests
tools/build.sh build
ctest --test-dir build -j "$(nproc)" --output-on-failure
