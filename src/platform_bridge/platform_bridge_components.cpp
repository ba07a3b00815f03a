#include "platform_bridge/platform_bridge_components.h"

void registerPlatformBridgeComponents(host::ComponentRegistry& registry) {
    (void)registry;
}
