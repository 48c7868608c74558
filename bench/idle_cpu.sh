#!/usr/bin/env bash
# CPU used by the windowed app (under Xvfb) over 10 s on the main interface, where nothing moves.
# Goal: below 0.4% of one core. Usage: bench/idle_cpu.sh [build dir]
set -euo pipefail
build=${1:-build}
bin="$build/bin/kavo"
source "$(dirname "$0")/xvfb_session.sh"
# A first run plays the intro movie once; a headless run skips it, so the measured run starts
# with the logo alone and then rests on the menu.
root="$work/seen"
seen_first_run "$bin" "$root"
DISPLAY=$display "$bin" --window --data-root "$root" >/dev/null 2>&1 &
app=$!
sleep 8  # start-up, the logo movie (4 s) and the menu's fade-in
ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks); s0=$(date +%s.%N)
sleep 10
t1=$(ticks); s1=$(date +%s.%N)
kill -TERM $app; wait $app || true
awk -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" -v hz="$hz" \
  'BEGIN { cpu = (b - a) / hz; wall = e - s; printf "idle CPU: %.3f s over %.1f s = %.2f%% of a core (goal < 0.4%%)\n", cpu, wall, 100 * cpu / wall }'
