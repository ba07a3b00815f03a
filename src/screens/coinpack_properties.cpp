#include "screens/coinpack_properties.h"

#include <cstdio>
#include <string>

void CoinpackProperties::describe(host::Fields<CoinpackProperties>& f) {
    f.field("itemIndex", &CoinpackProperties::itemIndex);
    f.field("itemPrice", &CoinpackProperties::itemPrice);
    f.field("itemValue", &CoinpackProperties::itemValue);
    f.field("nameGo", &CoinpackProperties::nameGo);
    f.field("priceGo", &CoinpackProperties::priceGo);
}

void CoinpackProperties::onStart() {
    nameGo->text = world().strings().text("coinPacks.name", {std::to_string(itemValue)});
    priceGo->text = world().strings().text("coinPacks.price", {priceText(itemPrice)});
}

std::string CoinpackProperties::priceText(float price) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", double(price));
    return buffer;
}
