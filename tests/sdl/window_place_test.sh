#!/usr/bin/env bash
# The window on a real desktop: an X server (Xvfb, a 1024x768 screen) with a window manager
# (openbox) that frames and places windows, the keys and moves given by xdotool as a player's.
#  1. A first start opens at the largest 16:9 that fits 85 % of the screen (870x489), centred.
#  2. Moved and resized, the window is there again after a restart, even when the game was
#     killed (the place is stored once it settles, not only at a clean close).
#  3. F11 makes it fullscreen; a restart opens fullscreen; Alt+Enter brings back the window at
#     its place.
#  4. A stored place that is off every display is not used: the window opens where a first start
#     would.
#  5. The game recorded meanwhile replays headless to the same log and saved values: where the
#     window stands is not part of the run.
#   window_place_test.sh STACKSERVE
# Exit 77 (skipped) without Xvfb, xdotool or openbox.
set -uo pipefail
game="$1"
for tool in Xvfb xdotool openbox python3; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/window-place-XXXXXX")
xvfb="" wm="" window=""
cleanup() {
  [ -n "$window" ] && kill -KILL "$window" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -s "$work/window.err" ] && cat "$work/window.err"; exit 1; }

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 3>"$work/display" &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")" SDL_AUDIODRIVER=dummy
HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 300); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window || { echo "openbox did not start"; cat "$work/openbox.log"; exit 1; }

data="$work/data"
wid=""
start() {
  "$game" --data-dir "$data" 2>"$work/window.err" &
  window=$!
  wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name '^Stack & Serve$' 2>/dev/null | head -n1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "the window did not show"
}
stop() {  # TERM: SDL turns it into a quit, as the window's close button does
  kill "-${1:-TERM}" "$window"
  wait "$window" 2>/dev/null
  window=""
}
geometry() { xdotool getwindowgeometry --shell "$wid" | awk -F= '$1=="X"||$1=="Y"||$1=="WIDTH"||$1=="HEIGHT"{printf "%s ", $2}'; }
size() { geometry | awk '{print $3 "x" $4}'; }
# Waits up to 5 s for the window to reach a size (a window manager answers in its own time).
expect_size() {
  for _ in $(seq 50); do [ "$(size)" = "$1" ] && return 0; sleep 0.1; done
  fail "$2: the window is $(geometry)(x y width height), expected $1"
}
expect_place() {
  for _ in $(seq 50); do [ "$(geometry)" = "$1" ] && return 0; sleep 0.1; done
  fail "$2: the window is at $(geometry)(x y width height), expected $1"
}
stored() {
  python3 - "$data/settings.db" "$1" <<'PY'
import sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute("select value from settings where key = ?", (sys.argv[2],)).fetchone()
print(row[0] if row else "")
PY
}
press() {  # a key from the keyboard, with the pointer over the window so that it has the focus
  xdotool mousemove --window "$wid" 40 40
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key "$1"
}

# 1. First start.
start
expect_size 870x489 "a first start on 1024x768"
read -r x y _ < <(geometry)
[ $((x - 77)) -ge -4 ] && [ $((x - 77)) -le 4 ] && [ "$y" -ge 130 ] && [ "$y" -le 190 ] ||
  fail "a first start is centred: the window is at $x,$y"
echo "first start: $(geometry)"

# 2. Moved and resized, then killed without a chance to close.
xdotool windowsize "$wid" 640 360 windowmove "$wid" 40 60
expect_size 640x360 "resized by the player"
placed=$(geometry)
for _ in $(seq 100); do [ "$(stored windowWidth)x$(stored windowHeight)" = 640x360 ] && break; sleep 0.1; done
[ "$(stored windowWidth)x$(stored windowHeight)" = 640x360 ] || fail "the settled size is stored while the game runs"
stop KILL
start
expect_place "$placed" "after a restart"
echo "moved, killed, restarted: $(geometry)"

# 3. Fullscreen and back by the keys.
press F11
expect_size 1024x768 "after F11"
[ "$(stored windowFullscreen)" = 1 ] || fail "F11: fullscreen is stored"
stop
start
expect_size 1024x768 "a restart after leaving fullscreen on"
press alt+Return
expect_place "$placed" "after Alt+Enter"
[ "$(stored windowFullscreen)" = 0 ] || fail "Alt+Enter: the window is stored"
echo "fullscreen by F11, kept over a restart, back by Alt+Enter: $(geometry)"
stop
recording=$(ls "$data/recordings/"*.ssrec | tail -n1)

# 4. A place no display has (a monitor unplugged).
python3 - "$data/settings.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("update settings set value = 3000 where key = 'windowX'")
db.commit()
PY
start
expect_size 870x489 "with a stored place off the screen"
echo "stored place off the screen: $(geometry)"
stop

# 5. The last windowed game replays headless.
"$game" --headless --replay "$recording" >"$work/replay.log" 2>"$work/replay.err" ||
  { cat "$work/replay.err"; fail "the window's recording replays"; }
grep -q "and saved values" "$work/replay.err" || fail "the recording has no end"
echo "the window's recording replays headless"
exit 0
