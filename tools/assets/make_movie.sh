#!/usr/bin/env bash
# Makes one placeholder movie of the demo product: its title large in the middle, a star that
# travels across and a bar that fills with the time, over a coloured background, with the title
# spoken (espeak-ng) over a soft tone. 1280x720, H.264 + AAC in MP4. Given the text measuring
# program (kavo_text_width), the title is made smaller until it fits the frame with a margin, and
# its size and left edge are written to TITLES (for the test that no title is cut).
#
#   make_movie.sh OUT.mp4 "Title" SECONDS RRGGBB [ro|en] [TEXT_WIDTH_PROGRAM TITLES]
set -euo pipefail
out=$1 title=$2 seconds=$3 colour=$4 voice=${5:-ro} measure=${6:-} titles=${7:-}
font=/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf
size=110
if [ -n "$measure" ]; then
  width=$("$measure" "$font" "$size" "$title" | cut -d' ' -f1)
  while [ "$width" -gt $((1280 - 2 * 40)) ] && [ "$size" -gt 10 ]; do
    size=$((size * (1280 - 2 * 40) / width))
    width=$("$measure" "$font" "$size" "$title" | cut -d' ' -f1)
  done
  if [ -n "$titles" ]; then
    mkdir -p "$(dirname "$titles")"
    printf '%s\t%s\t%s\t%s\n' "$title" "$size" $(((1280 - width) / 2)) 1280 > "$titles"
  fi
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%s' "$title" > "$work/title.txt"
printf '%s' "★" > "$work/star.txt"
espeak-ng -v "$voice" -s 140 -w "$work/voice.wav" "$title" 2>/dev/null || sox -n -r 22050 "$work/voice.wav" trim 0 0.1

mkdir -p "$(dirname "$out")"
ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "color=c=0x${colour}:s=1280x720:d=${seconds}:r=25" \
  -f lavfi -i "sine=frequency=330:duration=${seconds}:sample_rate=44100" \
  -i "$work/voice.wav" \
  -f lavfi -i "color=c=white:s=1280x30:d=${seconds}:r=25" \
  -filter_complex "\
[0:v]drawbox=x=0:y=650:w=1280:h=30:color=black@0.25:t=fill[bg];\
[bg][3:v]overlay=x='-1280+1280*t/${seconds}':y=650,\
drawtext=fontfile=${font}:textfile=${work}/title.txt:fontsize=${size}:fontcolor=white:borderw=6:bordercolor=black@0.6:x=(w-text_w)/2:y=(h-text_h)/2-40,\
drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf:textfile=${work}/star.txt:fontsize=120:fontcolor=yellow:x='mod(t*320,w+200)-100':y=90+40*sin(t*3)[v];\
[1:a]volume=0.12[tone];[2:a]adelay=400|400,apad[speech];[tone][speech]amix=inputs=2:duration=first:normalize=0[a]" \
  -map "[v]" -map "[a]" -t "$seconds" -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -b:a 96k \
  -movflags +faststart "$out.part.mp4"
mv "$out.part.mp4" "$out"
