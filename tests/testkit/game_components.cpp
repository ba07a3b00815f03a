// The game's tests: a test world knows every component the game's scenes use.
#include "app/game_components.h"
#include "testkit/test_world.h"

namespace testkit {

void registerTestComponents() { registerGameComponents(); }

}  // namespace testkit
