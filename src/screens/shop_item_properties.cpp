#include "screens/shop_item_properties.h"

#include <stdexcept>
#include <string>

#include "common/settings_keys.h"
#include "common/shop_upgrades.h"
#include "common/text_keys.h"

void ShopItemProperties::describe(host::Fields<ShopItemProperties>& f) {
    f.field("itemIndex", &ShopItemProperties::itemIndex);
    f.field("itemPrice", &ShopItemProperties::itemPrice);
    f.field("priceTag", &ShopItemProperties::priceTag);
    f.field("upgrades", &ShopItemProperties::upgrades);
    f.field("bonusTag", &ShopItemProperties::bonusTag);
}

// An item bought already shows that, not a price it will never cost again.
void ShopItemProperties::onCreate() {
    showBonus();
    bool owned = world().settings().getInt(settings_keys::shopItem(itemIndex), 0) == 1;
    priceTag->text = owned ? world().strings().text(text_keys::shopOwned) : std::to_string(itemPrice);
    if (!owned) return;
    // No coin beside it, and the label centred where coin and price stood.
    if (host::Object* coin = object().findChild("Coin")) coin->setActive(false);
    priceTag->anchor = host::TextAnchor::MiddleCenter;
    host::Vec3 p = priceTag->object().localPosition();
    priceTag->object().setLocalPosition({0, p.y, p.z});
}

// The bonus is read from the data the customers pay by, so the label cannot say another number.
void ShopItemProperties::showBonus() {
    if (!bonusTag) return;
    const host::Object* data = upgrades.getOrNull();
    const auto* u = data ? data->get<ShopUpgrades>() : nullptr;
    if (!u) throw std::runtime_error(object().name() + ": upgrades is not set or has no ShopUpgrades");
    bonusTag->text = world().strings().text(text_keys::shopBonus, {std::to_string(u->bonusOf(itemIndex))});
}
