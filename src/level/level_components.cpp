#include "level/level_components.h"

void registerLevelComponents(host::ComponentRegistry& registry) {
    (void)registry;
}
