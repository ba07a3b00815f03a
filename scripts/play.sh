#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it. Extra arguments go to the game
# (for example --headless --scene Game --frames 500).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
build="$STACKSERVE_ROOT/build/release"
configure_and_build "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTACKSERVE_BENCH=OFF
exec "$build/src/stackserve" --content "$STACKSERVE_ROOT/content" "$@"
