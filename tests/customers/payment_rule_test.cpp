// The payment rule alone, as a table: no scene, no customer.
#include "customers/payment_rule.h"

#include <gtest/gtest.h>

#include "common/settings_keys.h"
#include "common/shop_upgrades.h"
#include "host/settings_store.h"

TEST(PaymentRule, PriceTimeLeftAndUpgradesNeverBelowZero) {
    struct Case {
        payment_rule::Settlement s;
        std::int32_t timeBonus;
        std::int64_t payment;
    };
    const Case cases[] = {
        {{100, 30, 12.4, 0}, 18, 118},   // 17.6 s left
        {{100, 30, 12.4, 15}, 18, 133},  // all three upgrades
        {{100, 30, 27.5, 0}, 2, 102},    // ties go to the even second
        {{100, 30, 26.5, 0}, 4, 104},
        {{100, 30, 45, 0}, -15, 85},     // candy kept it waiting past its patience
        {{100, 30, 30, 0}, 0, 100},
        // Mended: kept waiting long enough, the sum would be negative; it pays nothing instead
        // of taking coins away.
        {{100, 30, 203, 0}, -173, 0},
        {{10, 30, 60, 2}, -30, 0},
        {{0, 0, 0, 0}, 0, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(payment_rule::timeBonus(k.s.patience, k.s.secondsWaited), k.timeBonus) << k.s.secondsWaited;
        EXPECT_EQ(payment_rule::payment(k.s), k.payment) << k.s.price << " after " << k.s.secondsWaited << " s";
    }
}

// The bonuses are the upgrades' data; only an item stored as exactly 1 is owned.
TEST(PaymentRule, TheShopBonusIsTheSumOfTheOwnedUpgradesData) {
    ShopUpgrades upgrades;
    upgrades.orderBonus = {2, 5, 8};
    struct Case {
        std::vector<int> stored;  // "shopItem-1".. values
        std::int32_t bonus;
    };
    const Case cases[] = {{{}, 0}, {{1, 1, 1}, 15}, {{0, 1, 0}, 5}, {{0, 2, 0}, 0}, {{1, 0, 1}, 10}, {{0, 0, 0, 1}, 0}};
    for (const Case& k : cases) {
        auto settings = host::makeMemorySettingsStore();
        for (std::size_t i = 0; i < k.stored.size(); ++i)
            settings->setInt(settings_keys::shopItem(int(i) + 1), k.stored[i]);
        EXPECT_EQ(upgrades.ownedBonus(*settings), k.bonus) << ::testing::PrintToString(k.stored);
    }
    EXPECT_EQ(upgrades.bonusOf(0), 0);
    EXPECT_EQ(upgrades.bonusOf(3), 8);
    EXPECT_EQ(upgrades.bonusOf(4), 0);
}
