#!/usr/bin/env bash
# Makes one placeholder chapter song of the demo product: a plucked melody, note by note, with
# its title spoken (espeak-ng) over the start. Mono, 44.1 kHz, Ogg Vorbis.
#
#   make_song.sh OUT.ogg "Title" "C4 E4 - G4 ..." SECONDS_PER_NOTE [ro|en]
set -euo pipefail
out=$1 title=$2 notes=$3 beat=$4 voice=${5:-ro}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$(dirname "$0")/make_sound.sh" "$work/melody.wav" "$notes" "$beat" pluck 1

espeak-ng -v "$voice" -s 130 -w "$work/speech.wav" "$title" 2>/dev/null || sox -n -r 22050 -c 1 "$work/speech.wav" trim 0 0.1
sox "$work/speech.wav" -r 44100 -c 1 "$work/voice.wav"

mkdir -p "$(dirname "$out")"
sox -m -v 0.7 "$work/melody.wav" -v 0.9 "$work/voice.wav" "$out.part.ogg"
mv "$out.part.ogg" "$out"
