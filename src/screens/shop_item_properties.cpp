#include "screens/shop_item_properties.h"

#include <string>

void ShopItemProperties::describe(host::Fields<ShopItemProperties>& f) {
    f.field("itemIndex", &ShopItemProperties::itemIndex);
    f.field("itemPrice", &ShopItemProperties::itemPrice);
    f.field("priceTag", &ShopItemProperties::priceTag);
}

void ShopItemProperties::onCreate() { priceTag->text = std::to_string(itemPrice); }
