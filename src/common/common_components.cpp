/*
 * Binds each shared behaviour class to the string scene files name it by, so changing a string
 * breaks the scenes that use it.
 */
#include "common/common_components.h"

#include "common/cues.h"
#include "common/settings_panel.h"
#include "common/shop_upgrades.h"
#include "common/text_mesh_controller.h"

void registerCommonComponents(host::ComponentRegistry& registry) {
    registry.add<TextMeshController>("TextMeshController");
    registry.add<PuffEffect>("PuffEffect");
    registry.add<CueBadge>("CueBadge");
    registry.add<ShopUpgrades>("ShopUpgrades");
    registry.add<SettingsPanel>("SettingsPanel");
}
