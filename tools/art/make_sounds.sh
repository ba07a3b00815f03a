#!/bin/bash
# Synthesises the game's sounds with sox: 16-bit mono WAV at 22050 Hz.
#   make_sounds.sh CONTENT_DIR PATH=GENERATOR ...   e.g. sounds/kitchen/pick.wav=pick
# build_sounds.sh lists every sound of the game.
set -euo pipefail
OUT=${1:?out dir}
mkdir -p "$OUT"
R="-r 22050 -b 16 -c 1"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT

tone() {  # name seconds shape freq [effects...]
  local f=$1 s=$2 shape=$3 freq=$4; shift 4
  # Headroom first, so that filters ringing on square waves never clip.
  sox -V1 -n $R "$f" synth "$s" "$shape" "$freq" "$@" gain -n -6
}

# A quick rising blip: taking an ingredient, a drink, a candy.
pick() { tone "$1" 0.11 sine 520:1040 fade q 0.005 0.11 0.06 vol 0.7; }
# A soft wooden click: tapping a button.
tap() {
  tone $T/a.wav 0.06 sine 1400:700 fade q 0.001 0.06 0.05
  tone $T/b.wav 0.06 pinknoise fade q 0.001 0.03 0.028 highpass 2000 vol 0.4
  sox -m $T/a.wav $T/b.wav "$1" vol 0.8
}
# Two bright bell tones: coins.
coins() {
  tone $T/a.wav 0.25 sine 1568 sine 3136 fade q 0.002 0.25 0.22 vol 0.5
  tone $T/b.wav 0.4 sine 2093 sine 4186 fade q 0.002 0.4 0.36 vol 0.5
  sox $T/a.wav $T/a2.wav trim 0 0.09
  sox $T/a2.wav $T/b.wav "$1" vol 0.9
}
# A little fanfare: C E G C'.
win() {
  local parts=()
  local i=0
  for n in 523.25 659.25 783.99; do
    tone $T/w$i.wav 0.14 square $n fade q 0.005 0.14 0.04 lowpass 3000 vol 0.35; parts+=($T/w$i.wav); i=$((i+1))
  done
  tone $T/w$i.wav 0.6 square 1046.5 square 1318.5 fade q 0.005 0.6 0.4 lowpass 3000 tremolo 6 20 vol 0.35; parts+=($T/w$i.wav)
  sox "${parts[@]}" "$1" reverb 30
}
# A sad falling "wah wah wah waaah".
lose() {
  local parts=()
  local i=0
  for n in 392:370 370:349 349:330; do
    tone $T/l$i.wav 0.28 sawtooth $n fade q 0.02 0.28 0.06 lowpass 900 vol 0.5; parts+=($T/l$i.wav); i=$((i+1))
  done
  tone $T/l$i.wav 0.8 sawtooth 330:262 fade q 0.02 0.8 0.3 lowpass 800 tremolo 5 40 vol 0.5; parts+=($T/l$i.wav)
  sox "${parts[@]}" "$1"
}
# An alarm clock: three quick double beeps.
time_end() {
  tone $T/b.wav 0.07 square 1760 fade q 0.002 0.07 0.01 lowpass 4000 vol 0.35
  sox -n $R $T/gap.wav trim 0 0.05
  sox -n $R $T/pause.wav trim 0 0.15
  sox $T/b.wav $T/gap.wav $T/b.wav $T/pause.wav $T/b.wav $T/gap.wav $T/b.wav $T/pause.wav $T/b.wav $T/gap.wav $T/b.wav "$1"
}
# Meat on the grill: crackling filtered noise.
fry() {
  tone $T/n.wav 1.6 brownnoise fade q 0.1 1.6 0.4 highpass 1500 lowpass 7000 vol 0.6
  tone $T/c.wav 1.6 whitenoise tremolo 23 90 fade q 0.1 1.6 0.4 highpass 3000 vol 0.25
  sox -m $T/n.wav $T/c.wav "$1"
}
# Done: a clear ding.
ready() { tone "$1" 0.7 sine 1318.5 sine 2637 fade q 0.002 0.7 0.6 vol 0.6; }
# Burnt: a low grumbling buzz.
overburn() { tone "$1" 0.6 sawtooth 110:82 fade q 0.01 0.6 0.3 lowpass 600 tremolo 12 60 vol 0.7; }
# Into the bin: a whoosh and a thud.
trash() {
  tone $T/w.wav 0.3 pinknoise fade q 0.05 0.3 0.15 bandpass 1200 600 vol 0.8
  tone $T/t.wav 0.15 sine 120:60 fade q 0.002 0.15 0.1 vol 0.8
  sox $T/w.wav $T/t.wav "$1"
}
# A paid order: a cash register ka-ching.
ok() {
  tone $T/k.wav 0.05 whitenoise fade q 0.001 0.05 0.04 highpass 3000 vol 0.5
  tone $T/c.wav 0.5 sine 2637 sine 3520 fade q 0.002 0.5 0.45 vol 0.45
  sox $T/k.wav $T/c.wav "$1"
}
# A wrong delivery: a short double buzzer.
not_ok() {
  tone $T/b.wav 0.16 square 180 fade q 0.005 0.16 0.03 lowpass 1500 vol 0.45
  sox -n $R $T/gap.wav trim 0 0.05
  sox $T/b.wav $T/gap.wav $T/b.wav "$1"
}
# Something right: a pleasant two-note chime up.
good() {
  tone $T/a.wav 0.1 sine 880 fade q 0.003 0.1 0.03 vol 0.55
  tone $T/b.wav 0.3 sine 1318.5 fade q 0.003 0.3 0.25 vol 0.55
  sox $T/a.wav $T/b.wav "$1"
}
# The coffee maker: a gurgle.
process() {
  tone $T/g.wav 1.2 brownnoise tremolo 9 80 fade q 0.1 1.2 0.3 lowpass 900 vol 0.8
  tone $T/h.wav 1.2 sine 300:200 tremolo 9 90 fade q 0.1 1.2 0.3 vol 0.15
  sox -m $T/g.wav $T/h.wav "$1"
}
# A candy popped out of the jar: a bubbly pop.
candy_pick() { tone "$1" 0.09 sine 300:1400 fade q 0.002 0.09 0.04 vol 0.8; }
# The plate's load into the bin: a rattle, then the thud.
trash_plate() {
  tone $T/r.wav 0.22 whitenoise tremolo 38 100 fade q 0.005 0.22 0.12 bandpass 2500 1500
  tone $T/t.wav 0.16 sine 140:55 fade q 0.002 0.16 0.1
  sox $T/r.wav $T/t.wav "$1"
}
# Going back: the tap, a step lower.
back() {
  tone $T/a.wav 0.08 sine 900:450 fade q 0.001 0.08 0.06
  tone $T/b.wav 0.05 pinknoise fade q 0.001 0.03 0.028 highpass 2000 vol 0.4
  sox -m $T/a.wav $T/b.wav "$1" vol 0.8
}
# Not yet, or not possible: a soft low double knock (a press on a patty still cooking, a shop
# item too dear).
nope() {
  tone $T/a.wav 0.07 sine 330:250 fade q 0.002 0.07 0.05 vol 0.7
  sox -n $R $T/gap.wav trim 0 0.05
  sox $T/a.wav $T/gap.wav $T/a.wav "$1"
}
# Gone in a puff: a short airy whoosh, falling (an item dropped where nothing takes it).
puff() {
  tone $T/p.wav 0.28 pinknoise fade q 0.01 0.28 0.2 bandpass 1400 900 vol 0.7
  tone $T/s.wav 0.28 sine 700:250 fade q 0.005 0.28 0.2 vol 0.2
  sox -m $T/p.wav $T/s.wav "$1"
}
# The result panel: a star lands (a bright chime, rising with each star is left to the player's
# ear), the money counts up (a short tick), the prize drops into the coins (a two-note ring).
result_star() {
  tone $T/a.wav 0.35 sine 1760 sine 2637 fade q 0.002 0.35 0.3 vol 0.5
  tone $T/b.wav 0.35 triangle 880 fade q 0.002 0.35 0.3 vol 0.3
  sox -m $T/a.wav $T/b.wav "$1" vol 0.9
}
result_tally() { tone "$1" 0.05 square 1200 fade q 0.001 0.05 0.04 lowpass 2500 vol 0.4; }
result_prize() {
  tone $T/a.wav 0.12 sine 1318.5 fade q 0.002 0.12 0.05 vol 0.6
  tone $T/b.wav 0.45 sine 1975.5 sine 3951 fade q 0.002 0.45 0.4 vol 0.5
  sox $T/a.wav $T/b.wav "$1"
}

# Each remaining argument is NAME=GENERATOR, e.g. sounds/pick.wav=pick
for entry in "${@:2}"; do
  path=${entry%%=*}; gen=${entry#*=}
  mkdir -p "$(dirname "$OUT/$path")"
  $gen $T/out.wav
  sox -V1 $T/out.wav $R "$OUT/$path" gain -n -1
done
