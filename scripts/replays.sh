#!/usr/bin/env bash
# The recordings of play under tests/replays/ (docs/replays.md):
#   scripts/replays.sh             plays each one back; any that differs from its recording fails
#   scripts/replays.sh rerecord    after a deliberate change of the game's rules: plays each one
#                                  and writes what it logged and saved into it, and the list
#                                  tests/replays/digests.txt (git diff shows which ones changed)
# The suite plays them too (ReplaysUnderTests). Uses build/test (scripts/test.sh builds it), or
# the program named by $STACKSERVE_BIN.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bin="${STACKSERVE_BIN:-$STACKSERVE_ROOT/build/test/src/stackserve}"
[ -x "$bin" ] || { echo "replays.sh: no $bin (run scripts/test.sh first, or set STACKSERVE_BIN)"; exit 1; }
dir="$STACKSERVE_ROOT/tests/replays"
content="$STACKSERVE_ROOT/content"
case "${1:-play}" in
  play)
    failed=0
    for f in "$dir"/*.ssrec; do
      "$bin" --headless --content "$content" --replay "$f" >/dev/null || failed=1
    done
    exit $failed ;;
  rerecord)
    list="$dir/digests.txt"
    echo "# Each recording under tests/replays and how it ends; written by scripts/replays.sh rerecord." >"$list.new"
    for f in "$dir"/*.ssrec; do
      line=$("$bin" --headless --content "$content" --replay "$f" --rerecord 2>&1 >/dev/null | grep '^stackserve: re-recorded ') ||
        { echo "replays.sh: $f could not be re-recorded"; rm -f "$list.new"; exit 1; }
      echo "$line"
      echo "$(basename "$f"): ${line#*: }" | sed -e 's/^\([^:]*\): [^:]*: /\1: /' >>"$list.new"
    done
    mv "$list.new" "$list" ;;
  *) echo "usage: scripts/replays.sh [play|rerecord]"; exit 2 ;;
esac
