#!/usr/bin/env bash
# Builds the libFuzzer target for the native report entry points with clang and runs it for
# the given number of seconds (default 60). Any crash or broken invariant fails the run.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
seconds="${1:-60}"
build="$STACKSERVE_ROOT/build/fuzz"
cmake -S "$STACKSERVE_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSTACKSERVE_FUZZ=ON -DSTACKSERVE_SANITIZE=ON \
  -DSTACKSERVE_WERROR=ON -DSTACKSERVE_DESKTOP=OFF -DSTACKSERVE_JNI=OFF -DSTACKSERVE_BENCH=OFF >/dev/null
cmake --build "$build" --target report_fuzz --parallel "$(nproc)"
mkdir -p "$build/corpus"
"$build/fuzz/report_fuzz" -max_total_time="$seconds" -dict="$STACKSERVE_ROOT/fuzz/ad_report.dict" \
  "$build/corpus" "$STACKSERVE_ROOT/fuzz/corpus/ad_report"
