#!/usr/bin/env bash
# Start-up of the windowed app under Xvfb, as a returning user starts it (the first run's intro
# movie already seen): from the start to the window, to the logo movie, and from the logo's end
# to the menu taking input (the script's first command on the menu). Medians of several runs.
# Goal: the menu interactive within 200 ms of the logo's end.
# Usage: [KAVO_BIN=program] bench/startup.sh [build dir] [runs (5)] [renderer (auto)]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
renderer=${3:-auto}
bin=${KAVO_BIN:-$build/bin/kavo}  # another build of the program: KAVO_BIN=build/bin/kavo-old
source "$(dirname "$0")/xvfb_session.sh"
seen_first_run "$bin" "$work/data"
printf '%s\n' "expect-scene VideoPlayer 10" "expect-scene Interface 15" "print-setting SFX_VOLUME" "quit" \
  >"$work/start.txt"

ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", (b - a) * 1000 }'; }
: >"$work/window" >"$work/logo" >"$work/menu"
for ((i = 0; i < runs; i++)); do
  start=$EPOCHREALTIME window= logo= logoEnd= menu=
  while IFS= read -r line; do
    now=$EPOCHREALTIME
    case $line in
      *"the window is drawn by"*) window=$now ;;
      *"playing logo.mp4"*) logo=$now ;;
      "Loading Interface {targetMovie: logo.mp4"*) logoEnd=$now ;;
      *SFX_VOLUME*) menu=$now ;;
    esac
  done < <(DISPLAY=$display stdbuf -oL "$bin" --window --renderer "$renderer" --data-root "$work/data" \
    --log-stdout --script "$work/start.txt" 2>&1)
  [ -n "$window" ] && ms "$start" "$window" >>"$work/window" && echo >>"$work/window"
  [ -n "$logo" ] && ms "$start" "$logo" >>"$work/logo" && echo >>"$work/logo"
  [ -n "$logoEnd" ] && [ -n "$menu" ] && ms "$logoEnd" "$menu" >>"$work/menu" && echo >>"$work/menu"
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "n/a" }'; }
echo "renderer $renderer, medians of $runs runs:"
echo "  start to the window:               $(median "$work/window") ms"
echo "  start to the logo movie:           $(median "$work/logo") ms"
echo "  logo's end to the menu taking input: $(median "$work/menu") ms (goal <= 200)"
