// The engine's own tests: the engine's data components are always registered; each test adds
// the behaviours it needs itself.
#include "testkit/test_world.h"

namespace testkit {

void registerTestComponents() {}

}  // namespace testkit
