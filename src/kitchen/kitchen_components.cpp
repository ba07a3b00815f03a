#include "kitchen/kitchen_components.h"

void registerKitchenComponents(host::ComponentRegistry& registry) {
    (void)registry;
}
