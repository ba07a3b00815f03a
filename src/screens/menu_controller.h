// The main menu (scene "Menu"), the hub every other screen returns to: free play, the career
// map, the shop and the coin packs, the coin balance, and a rewarded video for 20 coins on a tap
// of "PlayerMoney". Its round buttons set the player's music volume, sound volume and language
// (player_preferences), which the menu applies as it opens.
#pragma once

#include <vector>

#include "host/host.h"
#include "screens/screen_taps.h"

class MenuController : public TapScreen {
public:
    static void describe(host::Fields<MenuController>& f);

    host::AudioClipRef tapSfx;
    host::Ref<host::TextMesh> playerMoney;  // shows the coin balance
    host::ObjectRef mPlayerMoney;           // moved for two application versions
    host::Ref<host::TextMesh> musicLabel;   // "Music 100%" (may be absent)
    host::Ref<host::TextMesh> soundLabel;
    // The two buttons' pictures and their pictures at 100 %, 50 % and 0 % (may be absent).
    host::Ref<host::Renderer> musicFace, soundFace;
    std::vector<host::TextureRef> musicIcons, soundIcons;   // "Sound 100%" (may be absent)

    void onCreate() override;

    host::Task tapManager() override;
    // Shows the stored balance (also after a rewarded video has added to it).
    void showBalance();
    void showPreferences();

private:
    void changePreference(const std::string& button);
};
