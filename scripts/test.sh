#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cores=$(nproc 2>/dev/null || echo 2)
# Most of the suite is the app played headless in real time (movies, games, scripts), which waits
# far more than it computes: twice as many tests as cores keep the cores busy.
jobs=$((cores * 2))
# More than that at once only crowds the timing of the network and player tests.
if [ "$jobs" -gt 16 ]; then jobs=16; fi
# The short fuzz run (label fuzz) builds its own clang tree and takes minutes: it runs only when
# asked for, e.g. `bash scripts/test.sh -L fuzz`.
if [ $# -eq 0 ]; then set -- -LE '^fuzz$'; fi
ctest --test-dir build --output-on-failure -j "$jobs" "$@"
