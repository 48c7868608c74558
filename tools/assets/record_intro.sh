#!/usr/bin/env bash
# Makes a game's intro movies from the game itself: the app plays the game's win script headless
# and records the game scene for a few seconds of game time; ffmpeg turns the pictures into a
# 1280x720, 25 fps movie with the game's spoken help over a soft music bed, in Romanian and in
# English. When the recording fails (the script stops, the app crashes or runs out of time), the
# previous intro is kept, or a title card is made in its place, with a warning: the build goes on.
#
#   record_intro.sh KAVO SCENE KIND WIN_SCRIPT CONTENTS OUT_RO.mp4 OUT_EN.mp4 "Titlu" "Title" SECONDS
#
# KAVO is the built app, SCENE the game scene (cap1game1), KIND its game folder (connect),
# CONTENTS the generated contents, where the help voices are (games/KIND/voices/LANG/help.wav).
set -uo pipefail
kavo=$1 scene=$2 kind=$3 script=$4 contents=$5 out_ro=$6 out_en=$7 title_ro=$8 title_en=$9 seconds=${10}
here=$(dirname "$0")
fps=25
run_timeout=${KAVO_INTRO_TIMEOUT:-120}  # seconds for the app's whole run
work=$(mktemp -d)
ffmpeg_pid=""
placeholder=""  # set once a plain movie stands where the Romanian intro will go
# An ffmpeg still waiting for pictures that will not come is ended, so it holds nothing open.
stop_ffmpeg() {
  if [ -n "$ffmpeg_pid" ]; then
    kill -KILL "$ffmpeg_pid" 2>/dev/null
    wait "$ffmpeg_pid" 2>/dev/null
  fi
  ffmpeg_pid=""
}
cleanup() {
  stop_ffmpeg
  rm -rf "$work"
}
trap cleanup EXIT

# The previous intros stay (touched, so the next build does not record again until the game
# changes); a missing one becomes a title card.
title_cards() {
  local lang out title
  for lang in ${@:-ro en}; do
    if [ "$lang" = ro ]; then out=$out_ro title=$title_ro; else out=$out_en title=$title_en; fi
    if [ -s "$out" ] && ! { [ "$lang" = ro ] && [ -n "$placeholder" ]; }; then
      touch "$out"
    else
      bash "$here/make_movie.sh" "$out" "$title" 6 f4a261 "$lang" || return 1
    fi
  done
}

give_up() {
  stop_ffmpeg
  echo "warning: the intro of $scene ($kind) could not be recorded: $1; it keeps its previous movie or a title card" >&2
  if [ -f "$work/run.log" ]; then tail -n 15 "$work/run.log" | sed 's/^/  | /' >&2; fi
  title_cards || { echo "warning: no title card for $scene either" >&2; exit 1; }
  exit 0
}

[ -f "$script" ] || give_up "there is no win script $script"
for lang in ro en; do
  [ -f "$contents/games/$kind/voices/$lang/help.wav" ] || give_up "no help voice games/$kind/voices/$lang/help.wav"
done

# The script passes through the intro on its way to the game: a first build gives it a small
# plain movie to skip (made into a title card should the recording fail).
if [ ! -s "$out_ro" ]; then
  mkdir -p "$(dirname "$out_ro")"
  ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "color=c=0xf4a261:s=160x90:d=10:r=25" \
    -f lavfi -i "anullsrc=r=44100:cl=mono" -t 10 -c:v libx264 -preset ultrafast -pix_fmt yuv420p \
    -c:a aac -b:a 32k "$out_ro.part.mp4" && mv "$out_ro.part.mp4" "$out_ro" && placeholder=1
fi

# The options the script's first line names: "# Run with --seed 1 --chapter 4."
options=()
first=$(head -n 1 "$script")
if [[ $first =~ ^#\ Run\ with\ ((--[a-z-]+\ [^ .]+\ ?)+) ]]; then
  read -r -a options <<<"${BASH_REMATCH[1]}"
fi

# The movie lasts the recording, or longer when a help sentence needs it (the last picture stays).
longest=$(soxi -D "$contents/games/$kind/voices/ro/help.wav" "$contents/games/$kind/voices/en/help.wav" | sort -g | tail -n 1)
spoken=$(awk -v v="$longest" 'BEGIN { l = v + 1.5; if (l > 30) l = 30; printf "%.2f", l }')
most=$(awk -v s="$seconds" -v v="$spoken" 'BEGIN { printf "%.2f", (v > s ? v : s) }')

# The pictures reach ffmpeg through a named pipe, so no frame touches the disk.
mkfifo "$work/frames.ppm"
ffmpeg -hide_banner -loglevel error -nostdin -y \
  -f image2pipe -c:v ppm -framerate $fps -i "$work/frames.ppm" \
  -vf "scale=1280:720:flags=bicubic,tpad=stop_mode=clone:stop_duration=$spoken,format=yuv420p" \
  -t "$most" -c:v libx264 -preset veryfast -crf 26 -an "$work/video.mp4" </dev/null >/dev/null 2>"$work/ffmpeg.log" &
ffmpeg_pid=$!

timeout -k 5 "$run_timeout" "$kavo" --headless --log-stdout --data-root "$work/data" --script "$script" \
  "${options[@]}" --record "$work/frames.ppm" --record-scene "$scene" --record-seconds "$seconds" \
  >"$work/run.log" 2>&1
status=$?
if [ $status -ne 0 ]; then
  [ $status -eq 124 ] && give_up "the app did not finish within $run_timeout s"
  give_up "the app stopped with exit code $status"
fi
pictures=$(sed -n 's/.*Recorder: the recording to .* after \([0-9]*\) pictures.*/\1/p' "$work/run.log" | tail -n 1)
[ -n "$pictures" ] || give_up "the app never showed $scene"
[ "$pictures" -ge $fps ] || give_up "only $pictures pictures were recorded"
for _ in $(seq 600); do kill -0 "$ffmpeg_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$ffmpeg_pid" 2>/dev/null && give_up "ffmpeg did not finish the pictures within a minute"
wait "$ffmpeg_pid" || { ffmpeg_pid=""; cat "$work/ffmpeg.log" >>"$work/run.log"; give_up "ffmpeg could not encode the pictures"; }
ffmpeg_pid=""

length=$(awk -v p="$pictures" -v f=$fps -v v="$spoken" 'BEGIN { l = p / f; if (l < v) l = v; printf "%.2f", l }')

# A soft music bed: a slow plucked arpeggio, looped under the voice.
bash "$here/make_sound.sh" "$work/bed.wav" "C4 E4 G4 E4 A3 C4 E4 C4 F3 A3 C4 A3 G3 B3 D4 G4" 0.5 pluck 0.5 ||
  give_up "no music bed"
fade=$(awk -v l="$length" 'BEGIN { printf "%.2f", l - 1.5 }')
for lang in ro en; do
  if [ "$lang" = ro ]; then out=$out_ro; else out=$out_en; fi
  mkdir -p "$(dirname "$out")"
  ffmpeg -hide_banner -loglevel error -nostdin -y -i "$work/video.mp4" \
    -i "$contents/games/$kind/voices/$lang/help.wav" -stream_loop -1 -i "$work/bed.wav" \
    -filter_complex "[1:a]aresample=44100,adelay=600|600,apad[voice];\
[2:a]aresample=44100,volume=0.3,afade=t=out:st=$fade:d=1.5[bed];\
[voice][bed]amix=inputs=2:duration=longest:normalize=0[a]" \
    -map 0:v -map "[a]" -t "$length" -c:v copy -c:a aac -b:a 96k -movflags +faststart "$out.part.mp4" \
    2>>"$work/ffmpeg.log" || give_up "ffmpeg could not add the $lang sound"
  mv "$out.part.mp4" "$out"
done
echo "Recorded the intro of $scene ($kind): $pictures pictures, $length s"
