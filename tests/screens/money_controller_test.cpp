/*
 * Plays through the coin pack screen by taps and checks the stored balance, the labels, the sounds
 * and the scene that follows. A tap on a pack credits its coins at once, and 1.5 s later the
 * screen loads itself again, which is when the tests read the new balance text. That reload keeps
 * the scene name, so it is recognised by a changed object id. The back button leads to the menu
 * after one second instead.
 */
#include "screens/coinpack_properties.h"
#include "screens/money_controller.h"

#include <gtest/gtest.h>

#include "common/settings_keys.h"
#include "screens_world.h"

using screens_test::ScreensWorld;

namespace {
struct CoinPacks : ScreensWorld {
    CoinPacks() {
        loadScene("BuyCoinPack");
        frame();
    }
    // The fallback of -1 tells a balance that was never stored from a stored zero.
    int coins() { return settings().getInt(settings_keys::PlayerMoney, -1); }
    long screenId() { return object("CoinPacks").id(); }
};
}  // namespace

TEST(MoneyController, FreshInstallShowsNoCoinsAndEachPacksLabels) {
    CoinPacks w;
    EXPECT_EQ(w.text("Balance"), "Coins: 0");
    EXPECT_EQ(w.text("coinPack-1/Amount"), "250 Coins");
    EXPECT_EQ(w.text("coinPack-1/Price"), "Buy for $0.99");
    EXPECT_EQ(w.text("coinPack-2/Amount"), "600 Coins");
    EXPECT_EQ(w.text("coinPack-2/Price"), "Buy for $1.99");
    EXPECT_EQ(w.text("coinPack-3/Amount"), "1500 Coins");
    EXPECT_EQ(w.text("coinPack-3/Price"), "Buy for $5");
}

TEST(MoneyController, PricesShowAtMostSevenSignificantDigits) {
    EXPECT_EQ(CoinpackProperties::priceText(0.99f), "0.99");
    EXPECT_EQ(CoinpackProperties::priceText(19.5f), "19.5");
    EXPECT_EQ(CoinpackProperties::priceText(100), "100");
    // Four digits before the point leave room for three after it, so .5678 is rounded to .568.
    EXPECT_EQ(CoinpackProperties::priceText(1234.5678f), "1234.568");
}

TEST(MoneyController, EachPackCreditsItsCoinsAtOnceAndTheScreenReloads) {
    struct Case {
        const char* pack;
        int coins;
    };
    for (Case c : {Case{"coinPack-1", 250}, Case{"coinPack-2", 600}, Case{"coinPack-3", 1500}}) {
        SCOPED_TRACE(c.pack);
        // A fresh world for each pack, so the stored balance equals that pack's coins alone.
        CoinPacks w;
        long before = w.screenId();
        // Has to exist before the tap, whose log line names the pack.
        host::LogCapture logs;
        w.tapOn(c.pack);
        EXPECT_TRUE(logs.contains(c.pack));
        EXPECT_EQ(w.coins(), c.coins);
        EXPECT_EQ(w.plays("CoinPacks"), 1);
        // 1.46 s is just short of the 1.5 s wait; the 0.04 s below completes it.
        w.waitSeconds(1.46);
        EXPECT_EQ(w.screenId(), before);
        w.waitSeconds(0.04);
        EXPECT_EQ(w.scene(), "BuyCoinPack");
        EXPECT_NE(w.screenId(), before);
        EXPECT_EQ(w.text("Balance"), "Coins: " + std::to_string(c.coins));
    }
}

TEST(MoneyController, TwoPacksWithinOneWaitBothCredit) {
    CoinPacks w;
    long before = w.screenId();
    w.tapOn("coinPack-1");
    w.tapOn("coinPack-2");  // still animating: ignored
    EXPECT_EQ(w.coins(), 250);
    w.waitSeconds(0.3);
    w.tapOn("coinPack-3");
    EXPECT_EQ(w.coins(), 1750);
    // 0.3 + 1.2 = 1.5 s after the first tap, while the third pack's wait has 0.3 s still to run.
    w.waitSeconds(1.2);
    EXPECT_NE(w.screenId(), before);  // the first wait's reload
    long reloaded = w.screenId();
    // Passes the moment, 1.8 s after the first tap, when the third pack's wait would have reloaded
    // the screen again.
    w.waitSeconds(1);
    EXPECT_EQ(w.screenId(), reloaded);  // the second task ended with the old screen
    EXPECT_EQ(w.text("Balance"), "Coins: 1750");
}

TEST(MoneyController, TheBackButtonLeavesForTheMenuAfterOneSecond) {
    CoinPacks w;
    w.tapOn("BackButton");
    EXPECT_EQ(w.plays("CoinPacks"), 1);
    w.waitSeconds(0.96);
    EXPECT_EQ(w.scene(), "BuyCoinPack");
    w.waitSeconds(0.04);
    EXPECT_EQ(w.scene(), "Menu");
}

// Coin sums stay inside the stored int: a balance near the limit is held at the limit.
TEST(MoneyController, APackOnABalanceNearTheLimitSaturates) {
    CoinPacks w;
    // The constructor has already opened the screen, so it is loaded again below with this
    // balance. Adding 250 would pass the largest int by 203.
    w.settings().setInt(settings_keys::PlayerMoney, 2147483600);
    w.loadScene("BuyCoinPack");
    w.frame();
    w.tapOn("coinPack-1");
    EXPECT_EQ(w.coins(), 2147483647);
}
