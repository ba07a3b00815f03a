/*
 * Registers the ads facade, so that the host knows it by name.
 */
#include "platform_bridge/platform_bridge_components.h"

#include "platform_bridge/platform_component.h"

void registerPlatformBridgeComponents(host::ComponentRegistry& registry) {
    registry.add<PlatformComponent>("PlatformComponent");
}
