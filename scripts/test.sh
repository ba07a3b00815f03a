#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs the whole test
# suite. Set STACKSERVE_SANITIZE=1 to build and run it under AddressSanitizer + UBSan instead.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
if [ "${STACKSERVE_SANITIZE:-0}" = 1 ]; then
  build="$STACKSERVE_ROOT/build/asan"
  configure_and_build "$build" -DCMAKE_BUILD_TYPE=Debug -DSTACKSERVE_WERROR=ON -DSTACKSERVE_SANITIZE=ON -DSTACKSERVE_BENCH=OFF
else
  build="$STACKSERVE_ROOT/build/test"
  configure_and_build "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTACKSERVE_WERROR=ON
fi
cd "$build"
# The one time limit for each test (the CMake files set none of their own).
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
