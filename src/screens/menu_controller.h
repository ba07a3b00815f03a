// The main menu (scene "Menu"), the hub every other screen returns to: free play, the career
// map, the shop and the coin packs, the coin balance, and a rewarded video for 20 coins on a tap
// of "PlayerMoney".
#pragma once

#include "host/host.h"

class MenuController : public host::Behaviour {
public:
    static void describe(host::Fields<MenuController>& f);

    float buttonAnimationSpeed = 9;
    bool canTap = true;  // a new tap is looked for in the next frame
    host::AudioClipRef tapSfx;
    host::Ref<host::TextMesh> playerMoney;  // shows the coin balance
    host::ObjectRef mPlayerMoney;           // moved for two application versions
    host::RaycastHit hitInfo;
    host::Ray ray;

    void onCreate() override;
    void onUpdate() override;

    host::Task tapManager();
    host::Task animateButton(host::Object& _btn);
    void playSfx(const host::AudioClipRef& _clip);
    // Shows the stored balance (also after a rewarded video has added to it).
    void showBalance();
};
