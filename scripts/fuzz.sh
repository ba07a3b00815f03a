#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them for SECONDS each (default 60):
#   scripts/fuzz.sh [SECONDS] [TARGET]
# TARGET is one of report, scene, json, script, options, settings, recording, stored_values (default: all,
# one after another).
# FUZZ_JOBS=N runs N fuzzing processes per target in parallel (e.g. for a run of hours).
# The corpus grows in build/fuzz/corpus/TARGET, seeded from fuzz/corpus/TARGET. Any crash,
# hang or broken invariant fails the run and leaves the input as build/fuzz/crash-* etc.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
seconds="${1:-60}"
targets=("${2:-report scene json script options settings recording stored_values}")
read -r -a targets <<<"${targets[*]}"
jobs="${FUZZ_JOBS:-1}"
# The settings target writes a file per input: on a RAM disk when there is one.
[ -z "${TMPDIR:-}" ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
build="$STACKSERVE_ROOT/build/fuzz"
cmake -S "$STACKSERVE_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSTACKSERVE_FUZZ=ON -DSTACKSERVE_SANITIZE=ON \
  -DSTACKSERVE_WERROR=ON -DSTACKSERVE_DESKTOP=OFF -DSTACKSERVE_JNI=OFF -DSTACKSERVE_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/%/_fuzz}" --parallel "${FUZZ_BUILD_JOBS:-$(nproc)}"

seed_of() { [ "$1" = report ] && echo ad_report || echo "$1"; }
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1
        -artifact_prefix="$build/$t-")
  dict="$STACKSERVE_ROOT/fuzz/$(seed_of "$t").dict"
  [ -f "$dict" ] && args+=(-dict="$dict")
  [ "$jobs" -gt 1 ] && args+=(-jobs="$jobs" -workers="$jobs")
  echo "== fuzzing $t for $seconds s"
  (cd "$build" && "$build/fuzz/${t}_fuzz" "${args[@]}" "$corpus" "$STACKSERVE_ROOT/fuzz/corpus/$(seed_of "$t")")
done
