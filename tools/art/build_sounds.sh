#!/bin/bash
# Synthesises every sound of the game into CONTENT_DIR/sounds (default: the repository's content),
# then keeps each as Ogg Vorbis where that is smaller (encode_sounds.sh).
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
CONTENT=${1:-$HERE/../../content}
SOUNDS=(
  sounds/level_lose.wav=lose sounds/level_time_end.wav=time_end sounds/level_win.wav=win
  sounds/customers/bin_delete.wav=trash sounds/customers/candy_pick.wav=candy_pick
  sounds/customers/checkout.wav=coins sounds/customers/order_not_ok.wav=not_ok
  sounds/customers/order_ok.wav=ok sounds/customers/received_good.wav=good
  sounds/customers/trash.wav=trash_plate sounds/kitchen/burn.wav=overburn
  sounds/kitchen/coffee.wav=process sounds/kitchen/fry.wav=fry sounds/kitchen/pick.wav=pick
  sounds/kitchen/ready.wav=ready sounds/screens/back.wav=back sounds/screens/coins.wav=coins
  sounds/screens/tap.wav=tap sounds/kitchen/not_yet.wav=nope sounds/kitchen/puff.wav=puff
  sounds/screens/denied.wav=nope
  sounds/level/result_star.wav=result_star sounds/level/result_tally.wav=result_tally
  sounds/level/result_prize.wav=result_prize
)
bash "$HERE/make_sounds.sh" "$CONTENT" "${SOUNDS[@]}"
for s in "${SOUNDS[@]}"; do bash "$HERE/encode_sounds.sh" "$CONTENT/${s%%=*}"; done
