/*
 * Puts the component classes of six subsystems into the one global registry, through each
 * subsystem's own function. It has to run before scenes that use these classes are read.
 */
#include "app/game_components.h"

#include "common/common_components.h"
#include "customers/customers_components.h"
#include "kitchen/kitchen_components.h"
#include "level/level_components.h"
#include "platform_bridge/platform_bridge_components.h"
#include "screens/screens_components.h"

void registerGameComponents() {
    auto& registry = host::ComponentRegistry::global();
    registerCommonComponents(registry);
    registerLevelComponents(registry);
    registerCustomersComponents(registry);
    registerKitchenComponents(registry);
    registerScreensComponents(registry);
    registerPlatformBridgeComponents(registry);
}
