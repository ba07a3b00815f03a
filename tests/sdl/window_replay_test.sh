#!/usr/bin/env bash
# A level played in a real window by real mouse input replays headless to the same log and saved
# values. Xvfb is the X server; xdotool gives it the pointer of the autoplayer's level 1
# (tests/replays/career_level_1_autoplayer.ssrec, its first 14 seconds), each event at the game
# time it came in the autoplayer's run, so the window sees presses, drags and releases from X as
# from a person, at the moments the level asks for them however busy the machine is. The window records the
# game as it always does; the headless runner then plays that recording back and must find the
# same log line for line, the same log digest and the same saved values.
#   window_replay_test.sh STACKSERVE STACKSERVE_AUTOPLAY SOURCE_DIR
# Exit 77 (skipped) without Xvfb or xdotool.
set -uo pipefail
game="$1" autoplay="$2" src="$3"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "no Xvfb or xdotool: skipped"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/window-replay-XXXXXX")
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# An X server of its own, on the first free display it finds.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 3>"$work/display" &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")" SDL_AUDIODRIVER=dummy

# Level 1 handed over as the career map does it, then the level in the window.
"$autoplay" --level 1 --data-dir "$work/data" --seconds 0.001 >/dev/null || exit 1
"$game" --data-dir "$work/data" --scene Game --size 1280x720 2>"$work/window.err" &
window=$!
# The pointer starts once the level runs: its recording holds the load and some 20 frames.
for _ in $(seq 300); do
  r=$(ls "$work/data/recordings/"*.ssrec 2>/dev/null | tail -n1)
  [ -n "$r" ] && [ "$(stat -c %s "$r")" -gt 600 ] && break
  sleep 0.05
done
python3 "$src/tools/recording_pointer.py" "$src/tests/replays/career_level_1_autoplayer.ssrec" 720 700 \
  --follow "$work/data/recordings" || { echo "xdotool failed"; exit 1; }
sleep 0.3
kill -TERM "$window"  # SDL turns it into a quit: the recording gets its end
wait "$window" || { echo "the window failed"; cat "$work/window.err"; exit 1; }

recording=$(ls "$work/data/recordings/"*.ssrec | tail -n1)
[ -n "$recording" ] || { echo "the window left no recording"; exit 1; }
echo "window recording: $(stat -c %s "$recording") bytes"
[ -n "${KEEP_WINDOW_RECORDING:-}" ] && cp "$recording" "$KEEP_WINDOW_RECORDING"
"$game" --headless --replay "$recording" >"$work/replay.log" 2>"$work/replay.err"
status=$?
cat "$work/replay.err"
[ $status -eq 0 ] || { echo "the replay differs (status $status)"; exit 1; }
grep -q "and saved values" "$work/replay.err" || { echo "the recording has no end"; exit 1; }
# The mouse must have worked the kitchen (an ingredient onto the grill or the plate); whether the
# order was served as well depends on how many frames a busy machine gives the window (a slow
# frame sees a whole flick at once), so it is said, not required.
grep -qE "Time to OverBurn|Landed on Plate|Order is correct" "$work/replay.log" ||
  { echo "the mouse moved nothing in the kitchen: the level was not played"; exit 1; }
grep -q "Order is correct." "$work/replay.log" && echo "the mouse served an order" || echo "no order served in time"
exit 0
