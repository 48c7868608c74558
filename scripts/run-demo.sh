#!/usr/bin/env bash
# Sets everything up, builds, and runs KAVO with the demo product. In a window when there is a
# display; headless otherwise (the app says so), until it is closed or interrupted (Ctrl+C).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec ./build/bin/kavo "$@"
