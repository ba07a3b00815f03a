// What each kitchen upgrade of the shop gives: the coins every paying customer adds while it is
// owned. Only data, on the one template that both the shop (its labels) and the customers (their
// payment) read, so the numbers are written once.
#pragma once

#include <cstdint>
#include <vector>

#include "host/host.h"

class ShopUpgrades : public host::Behaviour {
public:
    static void describe(host::Fields<ShopUpgrades>& f);

    std::vector<std::int32_t> orderBonus;  // entry n - 1: upgrade n's coins per order

    // Upgrade n's coins per order; 0 for a number the list does not have.
    std::int32_t bonusOf(int item) const;
    // The sum over the upgrades the player owns (stored "shopItem-n" exactly 1).
    std::int32_t ownedBonus(host::SettingsStore& settings) const;
};
