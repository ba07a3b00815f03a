// One upgrade on sale in the shop: its number (the settings key "shopItem-" + number marks it
// bought), its price and the label that shows the price, and the label saying its bonus per order.
#pragma once

#include "host/host.h"

class ShopItemProperties : public host::Behaviour {
public:
    static void describe(host::Fields<ShopItemProperties>& f);

    int itemIndex = 0;  // 1 to 3, the same number as in the object's name
    int itemPrice = 0;  // coins
    host::Ref<host::TextMesh> priceTag;
    host::ObjectRef upgrades;             // the upgrades' data (ShopUpgrades): what this one gives
    host::Ref<host::TextMesh> bonusTag;   // says it, from that data

    void onCreate() override;

private:
    void showBonus();
};
