#!/usr/bin/env bash
# Plays the game under AddressSanitizer + UBSan for MINUTES (default 10): the autoplayer goes
# through the career levels one after another and plays free play between them, on one
# settings store, while one long free-play run goes on beside them. Reports levels played,
# errors logged, sanitizer reports and the memory curve (RSS samples of the long run, and the
# peak of every level run).
#   scripts/soak.sh [MINUTES]
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
minutes="${1:-10}"
build="$STACKSERVE_ROOT/build/asan"
configure_and_build "$build" -DCMAKE_BUILD_TYPE=Debug -DSTACKSERVE_WERROR=ON -DSTACKSERVE_SANITIZE=ON -DSTACKSERVE_BENCH=OFF
autoplay="$build/src/stackserve-autoplay"
content="$STACKSERVE_ROOT/content"
work="$(mktemp -d)"
trap 'kill "$long" 2>/dev/null || true; rm -rf "$work"' EXIT
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=0:log_path=$work/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=0:log_path=$work/ubsan"
end=$(( $(date +%s) + minutes * 60 ))
levels=$(grep -c '"levelID"' "$content/scenes/LevelSelection.json" || true)

# The long free-play run: the longest session the autoplayer plays (10^6 game seconds, more
# than the soak lasts under the sanitizers), sampled every 15 s.
"$autoplay" --content "$content" --freeplay --seconds 1000000 --data-dir "$work/long" >"$work/long.out" 2>&1 &
long=$!
(
  while kill -0 "$long" 2>/dev/null; do
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$long/status" 2>/dev/null || true)
    [ -n "$rss" ] && echo "$(( $(date +%s) - end + minutes * 60 )) $rss" >>"$work/curve"
    sleep 15
  done
) &

played=0 won=0 errors=0 failed=0 peaks=()
level=1
while [ "$(date +%s)" -lt "$end" ]; do
  for args in "--level $level" "--freeplay --seconds 60"; do
    # shellcheck disable=SC2086
    /usr/bin/time -f '%M' -o "$work/rss" "$autoplay" --content "$content" $args --data-dir "$work/career" \
      >"$work/run.out" 2>&1 || failed=$((failed + 1))
    played=$((played + 1))
    grep -q '^result *won' "$work/run.out" && won=$((won + 1))
    e=$(awk '/^errors logged/ {print $3}' "$work/run.out"); errors=$((errors + ${e:-0}))
    peaks+=("$(tail -1 "$work/rss")")
  done
  level=$(( level % (levels > 0 ? levels : 1) + 1 ))
done
kill "$long" 2>/dev/null || true
wait "$long" 2>/dev/null || true
sleep 1

reports=$(cat "$work"/asan.* "$work"/ubsan.* 2>/dev/null | grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:' || true)
echo "== soak of $minutes min under ASan + UBSan"
echo "levels played      $played (career and free play alternately; $won won)"
echo "runs that failed   $failed"
echo "errors logged      $errors"
echo "sanitizer reports  $reports"
echo "peak RSS per run   min $(printf '%s\n' "${peaks[@]}" | sort -n | head -1) KB, max $(printf '%s\n' "${peaks[@]}" | sort -n | tail -1) KB"
echo "long free play     RSS samples (seconds KB):"
sed 's/^/  /' "$work/curve" 2>/dev/null || true
cat "$work"/asan.* "$work"/ubsan.* 2>/dev/null | head -50
[ "$reports" -eq 0 ] && [ "$failed" -eq 0 ]
