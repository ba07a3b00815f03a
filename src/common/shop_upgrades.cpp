/*
 * Treats upgrade numbers as 1-based positions in the bonus list and sums the entries marked as
 * owned in the settings.
 */
#include "common/shop_upgrades.h"

#include "common/settings_keys.h"

void ShopUpgrades::describe(host::Fields<ShopUpgrades>& f) { f.field("orderBonus", &ShopUpgrades::orderBonus); }

std::int32_t ShopUpgrades::bonusOf(int item) const {
    // Testing the lower bound first keeps a negative item from reaching the unsigned cast.
    return item >= 1 && std::size_t(item) <= orderBonus.size() ? orderBonus[std::size_t(item) - 1] : 0;
}

std::int32_t ShopUpgrades::ownedBonus(host::SettingsStore& settings) const {
    std::int32_t sum = 0;
    for (int item = 1; std::size_t(item) <= orderBonus.size(); ++item)
        if (settings.getInt(settings_keys::shopItem(item), 0) == 1) sum += bonusOf(item);
    return sum;
}
