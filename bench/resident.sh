#!/usr/bin/env bash
# Resident memory of the windowed app under Xvfb (1280x720, software renderer): on the resting
# menu 10 s after the start (the logo played before it) and in a game with music 10 s after its
# window. Given a second binary (an earlier build), both are measured in the same run, their
# runs interleaved, and the ratio printed. Medians of several runs.
# Usage: bench/resident.sh [build dir] [runs (3)] [other kavo binary]
set -euo pipefail
build=${1:-build}
runs=${2:-3}
other=${3:-}
bin="$build/bin/kavo"
source "$(dirname "$0")/xvfb_session.sh"
seen_first_run "$bin" "$work/seen"

# rss BINARY ARGS...: MiB resident 10 s after the start.
rss() {
  local app_bin=$1
  shift
  local root="$work/run.$RANDOM"
  cp -r "$work/seen" "$root"
  DISPLAY=$display "$app_bin" --window --renderer software --data-root "$root" "$@" >/dev/null 2>&1 &
  local app=$!
  sleep 10
  awk '/VmRSS/ { printf "%.1f\n", $2 / 1024 }' "/proc/$app/status"
  kill -TERM $app 2>/dev/null
  wait $app 2>/dev/null || true
}
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "n/a" }'; }

cases=("menu" "connect game (cap1game1)")
args=("" "--scene cap1game1")
printf '%-28s %10s' "resident MiB at 10 s" "this"
[ -n "$other" ] && printf ' %10s %8s' "other" "ratio"
echo
for i in "${!cases[@]}"; do
  : >"$work/a" >"$work/b"
  for ((r = 0; r < runs; r++)); do
    # shellcheck disable=SC2086
    rss "$bin" ${args[$i]} >>"$work/a"
    # shellcheck disable=SC2086
    [ -n "$other" ] && rss "$other" ${args[$i]} >>"$work/b"
  done
  a=$(median <"$work/a")
  printf '%-28s %10s' "${cases[$i]}" "$a"
  if [ -n "$other" ]; then
    b=$(median <"$work/b")
    printf ' %10s %8s' "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { if (b > 0) printf "%.2fx", a / b }')"
  fi
  echo
done
