#!/usr/bin/env bash
# The long soak: 200 weeks of key storms from both players, the invariants checked at every
# week end and the whole run made twice to see it replay the same.
# Usage: bench/soak.sh [BUILD_DIR] [WEEKS]
set -euo pipefail
build="${1:-build}"
ZIMBRO_SOAK_WEEKS="${2:-200}" "$build/tests/zimbro_tests" --gtest_filter='Soak.*'
