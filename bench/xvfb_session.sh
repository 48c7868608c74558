# Sourced by the windowed benchmarks: a temporary work folder ($work) and an Xvfb display at
# 1280x720 ($display), both gone when the script ends. `seen_first_run BIN DATA` plays the first
# run (its intro movie skipped) into the data folder DATA, as a returning user starts.
work=$(mktemp -d)
xvfb=
trap 'rm -rf "$work"; [ -n "$xvfb" ] && kill $xvfb 2>/dev/null || true' EXIT
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1

seen_first_run() {
  printf '%s\n' "expect-scene Interface 15" "expect-scene VideoPlayer 10" "wait 1" "click SkipButton" \
    "expect-scene Interface 10" "wait 1" >"$work/first-run.txt"
  "$1" --headless --data-root "$2" --script "$work/first-run.txt" >/dev/null 2>&1
}
