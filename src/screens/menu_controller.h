// The main menu (scene "Menu"), the hub every other screen returns to: free play, the career
// map, the shop and the coin packs, the coin balance, and a rewarded video for 20 coins on a tap
// of "PlayerMoney". The player's choices (volumes, language, how the level plays) are the settings
// panel's, opened by the menu's settings button; the menu applies the stored ones as it opens.
#pragma once

#include "host/host.h"
#include "screens/screen_taps.h"

class MenuController : public TapScreen {
public:
    static void describe(host::Fields<MenuController>& f);

    host::AudioClipRef tapSfx;
    host::Ref<host::TextMesh> playerMoney;  // shows the coin balance
    host::ObjectRef mPlayerMoney;           // moved for two application versions

    void onCreate() override;

    host::Task tapManager() override;
    // Shows the stored balance (also after a rewarded video has added to it).
    void showBalance();
};
