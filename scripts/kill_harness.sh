#!/usr/bin/env bash
# Kills the game with SIGKILL while it saves (at random moments and at every write system call
# of coin packs, purchases and career wins) and checks after each kill that the settings file
# is readable, holds every value acknowledged before the kill and no half-written commit.
#   scripts/kill_harness.sh [RANDOM_KILLS_PER_SCENARIO]   (default 50; CI uses a few)
# Builds into build/test like scripts/test.sh. Prints: kills, values checked, values lost, torn
# writes, unreadable stores; fails unless all but the first two are 0.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
STACKSERVE_PACKAGES+=(strace)
ensure_packages
build="$STACKSERVE_ROOT/build/test"
configure_and_build "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTACKSERVE_WERROR=ON
python3 "$STACKSERVE_ROOT/tools/kill_harness.py" --bin "$build/src" --content "$STACKSERVE_ROOT/content" \
  --random-kills "${1:-50}"
