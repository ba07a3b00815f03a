/*
 * Makes the screens' behaviours known to the host, each under a string equal to its class name.
 * The string is written apart from the type, so renaming a class does not change the name it is
 * registered under.
 */
#include "screens/screens_components.h"

#include "screens/back_button.h"
#include "screens/career_level_setup.h"
#include "screens/career_map_manager.h"
#include "screens/coinpack_properties.h"
#include "screens/guide_replay_button.h"
#include "screens/heart_beat_animation_effect.h"
#include "screens/menu_controller.h"
#include "screens/money_controller.h"
#include "screens/sfx_player.h"
#include "screens/shop_controller.h"
#include "screens/shop_item_properties.h"
#include "screens/texture_scroller.h"

// Entries go into the caller's registry and nothing is kept here, so another registry can be
// filled by another call.
void registerScreensComponents(host::ComponentRegistry& registry) {
    registry.add<MenuController>("MenuController");
    registry.add<CareerMapManager>("CareerMapManager");
    registry.add<CareerLevelSetup>("CareerLevelSetup");
    registry.add<ShopController>("ShopController");
    registry.add<ShopItemProperties>("ShopItemProperties");
    registry.add<MoneyController>("MoneyController");
    registry.add<CoinpackProperties>("CoinpackProperties");
    registry.add<BackButton>("BackButton");
    registry.add<HeartBeatAnimationEffect>("HeartBeatAnimationEffect");
    registry.add<TextureScroller>("TextureScroller");
    registry.add<SfxPlayer>("SfxPlayer");
    registry.add<GuideReplayButton>("GuideReplayButton");
}
