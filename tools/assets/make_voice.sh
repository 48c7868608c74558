#!/usr/bin/env bash
# Makes one spoken name (espeak-ng), a short mono WAV for the interfaces' name sayers.
#
#   make_voice.sh OUT.wav ro|en "Text"
set -euo pipefail
out=$1 voice=$2 text=$3
mkdir -p "$(dirname "$out")"
espeak-ng -v "$voice" -s 150 -w "$out.part.wav" "$text" 2>/dev/null || sox -n -r 22050 -c 1 "$out.part.wav" trim 0 0.1
mv "$out.part.wav" "$out"
