// The upgrade shop (scene "Shop"): three one-time kitchen upgrades bought with coins, a rewarded
// video for 20 coins on a tap of "PlayerMoney", and the back button.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

class ShopController : public host::Behaviour {
public:
    static void describe(host::Fields<ShopController>& f);

    float buttonAnimationSpeed = 9;
    bool canTap = true;
    host::AudioClipRef coinsCheckout;  // sound of a purchase
    host::AudioClipRef tapSfx;         // sound of the back and video buttons
    host::Ref<host::TextMesh> playerMoney;
    int availableMoney = 0;  // the screen's copy of the stored balance
    std::vector<host::ObjectRef> totalItemsForSale;  // each with ShopItemProperties, a renderer, a box collider
    host::RaycastHit hitInfo;
    host::Ray ray;
    std::string saveName;  // settings key of the last purchase

    void onCreate() override;
    void onUpdate() override;
    void onDisable() override;

    host::Task tapManager();
    host::Task animateButton(host::Object& _btn);
    void playSfx(const host::AudioClipRef& _clip);
    // Takes the stored balance as the screen's own and shows it (also after a rewarded video).
    void showBalance();

private:
    // Charges the item and marks it bought; false when it is owned already or too dear.
    bool buy(host::Object& item);
};
