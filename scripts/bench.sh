#!/usr/bin/env bash
# Builds the benchmarks and the bare peers in Release (build/release) and prints one table:
# figure, ours, peer, ratio. Window figures run under Xvfb when there is no display (installed
# from Debian if missing). Quote medians; the machine's other load moves single runs.
#
#   scripts/bench.sh            # build, then every figure (a few minutes)
#   BENCH_RUNS=9 scripts/bench.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
STACKSERVE_PACKAGES+=(xvfb xauth time)
ensure_packages
build="$STACKSERVE_ROOT/build/release"
cmake -S "$STACKSERVE_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTACKSERVE_JNI=OFF >/dev/null
cmake --build "$build" --parallel "${BENCH_JOBS:-6}" --target frame_bench settings_bench level_bench scene_load_bench draw_bench \
  window_start window_frames quad_peer stackserve stackserve-autoplay >/dev/null

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    kill -0 "$xvfb_pid" 2>/dev/null && export DISPLAY=":$n" && break
    xvfb_pid=""
  done
fi
python3 "$STACKSERVE_ROOT/bench/report.py" "$build" "$STACKSERVE_ROOT/content"
