#!/usr/bin/env bash
# Makes one of the games' sounds of the demo product: a short run of notes in one timbre, for
# effects (a rising chime, a low buzz), background loops and the songs' melodies. Mono, 44.1 kHz,
# in the format OUT's extension names (.ogg, .wav).
#
#   make_sound.sh OUT.ogg|OUT.wav "C5 E5 - G5 ..." SECONDS_PER_NOTE pluck|sine|square|triangle VOLUME
set -euo pipefail
out=$1 notes=$2 beat=$3 timbre=$4 volume=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

i=0
parts=()
for note in $notes; do
  part=$work/note$(printf '%03d' "$i").wav
  if [ "$note" = "-" ]; then
    sox -n -r 44100 -c 1 "$part" trim 0 "$beat"
  else
    sox -n -r 44100 -c 1 "$part" synth "$beat" "$timbre" "$note" fade 0.005 "$beat" 0.03
  fi
  parts+=("$part")
  i=$((i + 1))
done

mkdir -p "$(dirname "$out")"
part="${out%.*}.part.${out##*.}"  # keeps the extension, which tells sox the format
sox "${parts[@]}" "$part" vol "$volume"
mv "$part" "$out"
