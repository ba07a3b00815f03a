#!/usr/bin/env bash
# Pictures of every screen at 4:3, 16:9, 21:9 and a portrait phone, for looking at layout:
# nothing may be cut off at any shape, and the pause and end panels cover the whole level.
# Writes build/pictures/SCREEN-SHAPE.png; `scripts/pictures.sh zh` shows the screens in that language
# and writes SCREEN-SHAPE-zh.png. Uses the build in build/test (scripts/test.sh makes it;
# STACKSERVE_BUILD names another).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="${STACKSERVE_BUILD:-$root/build/test}/src/stackserve"
[ -x "$program" ] || { echo "pictures: no $program (run scripts/test.sh first)" >&2; exit 1; }
out="$root/build/pictures"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

lang="${1:-}"
suffix="" language=()
if [ -n "$lang" ]; then suffix="-$lang" language=(--set string language "$lang"); fi
shapes=("4x3:1024x768" "16x9:1280x720" "21x9:1680x720" "phone:720x1560")

# A plate stacked six high (the pause panel must cover it), a customer seated first.
cat >"$work/stack.txt" <<'STEPS'
wait 7
press BunBottomSource
move ServingPlate
release
press CheeseSource
move ServingPlate
release
press LettuceSource
move ServingPlate
release
press TomatoSource
move ServingPlate
release
press CheeseSource
move ServingPlate
release
press BunTopSource
move ServingPlate
release
frames 5
STEPS
{ cat "$work/stack.txt"; echo "key P"; echo "frames 2"; } >"$work/pause.txt"
printf 'press shopItem-1\nrelease\nframes 5\n' >"$work/ask.txt"  # the shop's purchase question
# The settings panel, over the menu and over the pause panel.
printf 'frames 5\ntap Btn-Settings\nframes 3\n' >"$work/settings.txt"
{ cat "$work/pause.txt"; echo "tap PausePanel/Btn-Settings"; echo "frames 3"; } >"$work/pause-settings.txt"

# A career level of six seconds (after the 2 s goal card), lost before anyone is served.
cat >"$work/career.txt" <<'STEPS'
set string gameMode CAREER
set int careerLevelID 1
set int careerGoalBallance 500
set int careerAvailableTime 6
STEPS

# The goal card of level 2 as the career map hands it over: it brings the cheeseburger and cheese.
newAtLevel2=(--set string gameMode CAREER --set int careerLevelID 2 --set int careerGoalBallance 430
             --set int careerAvailableTime 147 --set int availableProducts 2 --set int careerProduct_0 1
             --set int careerProduct_1 2 --set int careerEarlierLevels 1 --set int careerEarlierProducts 1
             --set int careerEarlierProduct_0 1)

run() {  # run DATA_DIR SIZE PNG ARGS... (the first-level guide counts as seen: it would hold the level)
    local data="$1" size="$2" png="$3"
    shift 3
    "$program" --headless --content "$root/content" --data-dir "$data" --size "$size" --set int guideSeen 1 \
        ${language[@]+"${language[@]}"} "$@" >/dev/null
    echo "$png"
}

for entry in "${shapes[@]}"; do
    shape="${entry%%:*}" size="${entry#*:}"
    data="$work/data-$shape"
    mkdir -p "$data"
    for scene in Menu LevelSelection Shop BuyCoinPack; do
        run "$data" "$size" "$out/$scene-$shape$suffix.png" --scene "$scene" --picture "30:$out/$scene-$shape$suffix.png"
    done
    run "$data" "$size" "$out/Menu-settings-$shape$suffix.png" --scene Menu --script "$work/settings.txt" \
        --picture "30:$out/Menu-settings-$shape$suffix.png"
    run "$data" "$size" "$out/Shop-ask-$shape$suffix.png" --scene Shop --set int PlayerMoney 99999 --script "$work/ask.txt" \
        --picture "30:$out/Shop-ask-$shape$suffix.png"
    run "$data" "$size" "$out/Game-card-$shape$suffix.png" --scene Game --picture "20:$out/Game-card-$shape$suffix.png"
    run "$data" "$size" "$out/Game-$shape$suffix.png" --scene Game --script "$work/stack.txt" --picture "420:$out/Game-$shape$suffix.png"
    run "$data" "$size" "$out/Game-pause-$shape$suffix.png" --scene Game --script "$work/pause.txt" --frames 460 \
        --picture "460:$out/Game-pause-$shape$suffix.png"
    run "$data" "$size" "$out/Game-pause-settings-$shape$suffix.png" --scene Game --script "$work/pause-settings.txt" \
        --frames 470 --picture "470:$out/Game-pause-settings-$shape$suffix.png"
    mkdir -p "$data-new"  # its level's settings stay out of the other runs
    run "$data-new" "$size" "$out/Game-new-$shape$suffix.png" "${newAtLevel2[@]}" --scene Game \
        --picture "20:$out/Game-new-$shape$suffix.png"
    "$program" --headless --content "$root/content" --data-dir "$data" --scene Menu --script "$work/career.txt" >/dev/null
    run "$data" "$size" "$out/Game-card-career-$shape$suffix.png" --scene Game --picture "20:$out/Game-card-career-$shape$suffix.png"
    run "$data" "$size" "$out/Game-end-$shape$suffix.png" --scene Game --script "$work/stack.txt" --frames 460 \
        --picture "460:$out/Game-end-$shape$suffix.png"
done
