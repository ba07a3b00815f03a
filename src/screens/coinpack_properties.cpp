/*
 * Fills a coin pack's two labels once at start, through the string table.
 */
#include "screens/coinpack_properties.h"

#include <cstdio>
#include <string>

#include "common/text_keys.h"

void CoinpackProperties::describe(host::Fields<CoinpackProperties>& f) {
    f.field("itemIndex", &CoinpackProperties::itemIndex);
    f.field("itemPrice", &CoinpackProperties::itemPrice);
    f.field("itemValue", &CoinpackProperties::itemValue);
    f.field("nameGo", &CoinpackProperties::nameGo);
    f.field("priceGo", &CoinpackProperties::priceGo);
}

void CoinpackProperties::onStart() {
    nameGo->text = world().strings().text(text_keys::coinPackName, {std::to_string(itemValue)});
    priceGo->text = world().strings().text(text_keys::coinPackPrice, {priceText(itemPrice)});
}

std::string CoinpackProperties::priceText(float price) {
    char buffer[32];
    // Seven digits hide the float's rounding: 0.99f widens to 0.9900000095 but prints "0.99", and
    // 5 prints "5". From 10000000 up the format switches to an exponent, "1e+07".
    std::snprintf(buffer, sizeof buffer, "%.7g", double(price));
    return buffer;
}
