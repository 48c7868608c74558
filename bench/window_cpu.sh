#!/usr/bin/env bash
# CPU of the windowed app under Xvfb (no GPU: OpenGL is Mesa's software rasteriser), for each
# renderer side by side in one run: the resting menu, the pie clock left alone, a game animating,
# and a lesson movie against `ffmpeg -f null` decoding the same file; the menu's resident memory.
# Goals: the movie at most 3x ffmpeg; the pie clock left alone under 5 % of a core. The movie and
# ffmpeg are medians of three runs each, taken in turns.
# With "games" as the third argument, only every game left alone, software renderer (the one
# auto picks here), one row per game: which games keep the loop busy when nobody plays.
# KAVO_BIN runs another build of the program instead (kept in the build's bin folder, which
# finds the assets), for figures before and after side by side.
# Usage: [KAVO_BIN=program] bench/window_cpu.sh [build dir] [seconds per case] [games]
set -euo pipefail
build=${1:-build}
secs=${2:-6}
only=${3:-}
bin=${KAVO_BIN:-"$build/bin/kavo"}
movie="$build/contents/movies/ro/intro.mp4"  # the demo product's Romanian movies
source "$(dirname "$0")/xvfb_session.sh"
hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# A data folder whose first run (logo, then the intro movie) is over, so the next start rests on
# the menu after the logo.
seen="$work/seen"
seen_first_run "$bin" "$seen"

# measure RENDERER MARKER SETTLE DATA_ROOT ARGS...: % of a core over $secs seconds, from SETTLE
# seconds after the first log line matching MARKER.
measure() {
  local renderer=$1 marker=$2 settle=$3 root=$4
  shift 4
  local fifo="$work/log.$RANDOM"
  mkfifo "$fifo"
  DISPLAY=$display stdbuf -oL "$bin" --window --renderer "$renderer" --data-root "$root" --log-stdout "$@" >"$fifo" 2>&1 &
  local app=$!
  exec 3<"$fifo"
  local line found=0
  while IFS= read -r -t 30 line <&3; do
    if [[ $line =~ $marker ]]; then found=1; break; fi
  done
  cat <&3 >/dev/null &
  local drain=$!
  if [ $found = 0 ]; then
    echo "n/a"
    kill -TERM $app 2>/dev/null; wait $app 2>/dev/null || true; exec 3<&-; rm -f "$fifo"
    return
  fi
  sleep "$settle"
  local t0 s0 t1 s1
  t0=$(ticks $app); s0=$(date +%s.%N)
  sleep "$secs"
  t1=$(ticks $app); s1=$(date +%s.%N)
  kill -TERM $app 2>/dev/null; wait $app 2>/dev/null || true
  wait $drain 2>/dev/null || true
  exec 3<&-
  rm -f "$fifo"
  awk -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" -v hz="$hz" 'BEGIN { printf "%.2f", 100 * (b - a) / hz / (e - s) }'
}

fresh() { local d="$work/fresh.$RANDOM"; echo "$d"; }
shown='the window is drawn'

if [ "$only" = games ]; then
  printf '%-32s %12s\n' "game left alone" "% of a core"
  product="$(dirname "$0")/../assets/product/product.json"
  grep -o '"cap[0-9]*game[0-9]*": "[a-z_]*"' "$product" | tr -d '":' | while read -r scene kind; do
    printf '%-32s %12s\n' "$kind ($scene)" "$(measure software "$shown" 3 "$(fresh)" --scene "$scene")"
  done
  exit 0
fi

# ffmpeg's decoding of the movie, as % of a core at the movie's own pace: the median of three runs,
# as one run lasts a fraction of a second and a busy machine moves it by half.
dur=$(ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 "$movie")
ffrun() {
  local t
  t=$( { /usr/bin/time -f "%U %S" ffmpeg -nostdin -loglevel error -i "$movie" -f null - ; } 2>&1 | tail -1)
  awk -v t="$t" -v d="$dur" 'BEGIN { split(t, a, " "); printf "%.2f", 100 * (a[1] + a[2]) / d }'
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-28s %12s %12s %10s\n' "case (% of a core)" software opengl "gl / sw"
row() {
  local name=$1 sw=$2 gl=$3
  printf '%-28s %12s %12s %10s\n' "$name" "$sw" "$gl" \
    "$(awk -v s="$sw" -v g="$gl" 'BEGIN { if (s + 0 > 0) printf "%.1fx", g / s; else print "-" }')"
}
cp -r "$seen" "$work/menu"
row "menu at rest" "$(measure software 'Loading Interface' 3 "$work/menu")" \
  "$(measure opengl 'Loading Interface' 3 "$work/menu")"
row "pie clock left alone" "$(measure software "$shown" 3 "$(fresh)" --scene cap3game5)" \
  "$(measure opengl "$shown" 3 "$(fresh)" --scene cap3game5)"
row "connect game at rest" "$(measure software "$shown" 3 "$(fresh)" --scene cap1game1)" \
  "$(measure opengl "$shown" 3 "$(fresh)" --scene cap1game1)"
# Resident memory on the resting menu 10 s after the start (the logo played before it).
menurss() {
  DISPLAY=$display "$bin" --window --renderer "$1" --data-root "$work/menu" >/dev/null 2>&1 &
  local app=$!
  sleep 10
  awk '/VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$app/status"
  kill -TERM $app 2>/dev/null; wait $app 2>/dev/null || true
}
row "menu RSS at 10 s (MiB)" "$(menurss software)" "$(menurss opengl)"
# The movie from 1 s after it starts to 2 s before it ends (its start and the menu after it are
# not the movie), three times between ffmpeg's runs; the medians.
secs_saved=$secs
secs=$(awk -v d="$dur" 'BEGIN { printf "%.1f", d - 3 }')
sw=() ff=()
for _ in 1 2 3; do
  ff+=("$(ffrun)")
  sw+=("$(measure software 'playing intro.mp4' 1 "$(fresh)")")
done
msw=$(median "${sw[@]}")
ffpct=$(median "${ff[@]}")
mgl=$(measure opengl 'playing intro.mp4' 1 "$(fresh)")
secs=$secs_saved
row "lesson movie (intro.mp4)" "$msw" "$mgl"
printf '%-28s %12s\n' "ffmpeg -f null, same file" "$ffpct"
printf '%-28s %12s\n' "  (runs: software / ffmpeg)" "${sw[*]} / ${ff[*]}"
awk -v s="$msw" -v g="$mgl" -v f="$ffpct" \
  'BEGIN { printf "movie / ffmpeg: software %.1fx, opengl %.1fx (goal <= 3x)\n", s / f, g / f }'
