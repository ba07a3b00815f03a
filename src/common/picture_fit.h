// Pictures of things of different shapes (a wide burger, a thin slice of cheese, a tall jar)
// shown in one slot: each keeps its own shape and is as large as fits the slot's box.
#pragma once

#include "host/host.h"

namespace picture_fit {

// Shows `picture` on `slot`, sized to fit within `box` (width, height) at the picture's own
// aspect; a picture of unknown size fills the box.
void show(host::Renderer& slot, const host::TextureRef& picture, host::Vec3 box);

}  // namespace picture_fit
