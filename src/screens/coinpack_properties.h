// The labels of one coin pack: its coin amount and its price. The coins credited are fixed by
// the pack's object name (see MoneyController), not by these values.
#pragma once

#include "host/host.h"

class CoinpackProperties : public host::Behaviour {
public:
    static void describe(host::Fields<CoinpackProperties>& f);

    int itemIndex = 0;
    float itemPrice = 0;  // shown on the pack
    int itemValue = 0;    // coins shown on the pack
    host::Ref<host::TextMesh> nameGo;
    host::Ref<host::TextMesh> priceGo;

    void onStart() override;

    // The price as the pack shows it: at most seven significant digits, no trailing zeros.
    static std::string priceText(float price);
};
