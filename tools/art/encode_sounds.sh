#!/bin/bash
# Keeps each sound in the smaller of its two forms as the game ships it: Ogg Vorbis (quality 2,
# oggenc from Debian's vorbis-tools) or the WAV itself, which is only worth keeping for clicks so
# short that Ogg's headers outweigh them (the WAV's size counted gzipped, as served).
#   encode_sounds.sh FILE.wav ...   writes FILE.ogg and removes FILE.wav, or removes FILE.ogg
# Prints the file kept; the scenes name it.
set -euo pipefail
for wav in "$@"; do
  ogg="${wav%.wav}.ogg"
  oggenc -Q -q 2 -o "$ogg" "$wav"
  if [ "$(stat -c %s "$ogg")" -lt "$(gzip -9 -c "$wav" | wc -c)" ]; then
    rm "$wav"
    echo "$ogg"
  else
    rm "$ogg"
    echo "$wav"
  fi
done
