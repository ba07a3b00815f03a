#include "screens/shop_controller.h"

#include <gtest/gtest.h>

#include "common/settings_keys.h"
#include "screens_world.h"

using screens_test::ScreensWorld;

namespace {

constexpr host::Color kWhite{1, 1, 1, 1};
constexpr host::Color kGreen{0, 1, 0, 1};

// Items 1, 2 and 3 of the fixture cost 100, 250 and 500 coins.
struct Shop : ScreensWorld {
    explicit Shop(int coins = -1) {
        if (coins >= 0) settings().setInt(settings_keys::PlayerMoney, coins);
        loadScene("Shop");
        frame();
    }
    int coins() { return settings().getInt(settings_keys::PlayerMoney, -1); }
    bool bought(int item) { return settings().getInt(settings_keys::shopItem(item), 0) == 1; }
    host::Color colorOf(const std::string& item) { return component<host::Renderer>(item).sharedMaterial()->color; }
    bool tappable(const std::string& item) { return component<host::Collider>(item).enabled; }
    long shopId() { return object("Shop").id(); }  // changes when the shop is loaded afresh
    bool asking() { return component<ShopController>("Shop").confirmPanel->activeSelf(); }
    // A purchase: the tap on the item, then the yes to its question.
    void buy(const std::string& item) {
        tapOn(item);
        tapOn("Confirm/Confirm-Yes");
    }
};

}  // namespace

TEST(ShopController, FreshInstallShowsEverythingForSaleAndNoCoins) {
    Shop w;
    EXPECT_EQ(w.text("PlayerMoney/Amount"), "0");
    EXPECT_EQ(w.text("shopItem-1/Price"), "100");
    EXPECT_EQ(w.text("shopItem-2/Price"), "250");
    EXPECT_EQ(w.text("shopItem-3/Price"), "500");
    for (const char* item : {"shopItem-1", "shopItem-2", "shopItem-3"}) {
        SCOPED_TRACE(item);
        EXPECT_TRUE(w.tappable(item));
        EXPECT_EQ(w.colorOf(item), kWhite);
    }
}

TEST(ShopController, ExactlyThePriceBuysTheItemAndLeavesNothing) {
    Shop w(250);
    long before = w.shopId();
    w.buy("shopItem-2");
    EXPECT_EQ(w.coins(), 0);
    EXPECT_TRUE(w.bought(2));
    EXPECT_EQ(w.component<ShopController>("Shop").saveName, "shopItem-2");
    EXPECT_EQ(w.plays("Shop"), 1);
    EXPECT_EQ(w.component<host::AudioSource>("Shop").clip->path, "sounds/coins.wav");

    w.waitSeconds(0.96);
    EXPECT_EQ(w.shopId(), before);
    w.waitSeconds(0.04);
    EXPECT_EQ(w.scene(), "Shop");
    EXPECT_NE(w.shopId(), before);
    EXPECT_EQ(w.text("PlayerMoney/Amount"), "0");
}

// Too dear: nothing is bought, but the tap is answered: the item shakes, with a sound.
TEST(ShopController, OneCoinBelowThePriceTheItemShakesWithASound) {
    Shop w(249);
    long before = w.shopId();
    const host::Vec3 rest = w.object("shopItem-2").localPosition();
    host::LogCapture logs;
    w.tapOn("shopItem-2");
    EXPECT_EQ(w.plays("Shop"), 1);
    EXPECT_EQ(w.component<host::AudioSource>("Shop").clip->path, "sounds/denied.wav");
    EXPECT_TRUE(logs.contains("Not enough coins for shopItem-2: 249 of 250"));
    w.frames(3);
    EXPECT_NE(w.object("shopItem-2").localPosition().x, rest.x);  // shaking
    w.tapOn("shopItem-2");  // again, mid-shake
    EXPECT_EQ(w.object("shopItem-2").localScale().x, 2);  // no press animation
    w.waitSeconds(1.5);
    EXPECT_EQ(w.object("shopItem-2").localPosition(), rest);  // back in place
    EXPECT_EQ(w.coins(), 249);
    EXPECT_FALSE(w.bought(2));
    EXPECT_EQ(w.shopId(), before);  // no reload
}

// An owned item says so instead of showing a price.
TEST(ShopController, AnOwnedItemIsMarkedOwnedWithoutAPrice) {
    ScreensWorld w;
    w.settings().setInt(settings_keys::shopItem(3), 1);
    w.loadScene("Shop");
    w.frame();
    EXPECT_EQ(w.text("shopItem-3/Price"), "Owned");
    EXPECT_EQ(w.text("shopItem-1/Price"), "100");
    EXPECT_EQ(w.text("shopItem-2/Price"), "250");
}

TEST(ShopController, ABoughtItemIsGreenAndIgnoresTapsAfterTheReload) {
    Shop w(1000);
    w.buy("shopItem-2");
    w.waitSeconds(1.1);
    EXPECT_EQ(w.colorOf("shopItem-2"), kGreen);
    EXPECT_FALSE(w.tappable("shopItem-2"));
    for (const char* item : {"shopItem-1", "shopItem-3"}) {
        SCOPED_TRACE(item);
        EXPECT_EQ(w.colorOf(item), kWhite);
        EXPECT_TRUE(w.tappable(item));
    }
    EXPECT_EQ(w.text("PlayerMoney/Amount"), "750");

    w.tapOn("shopItem-2");
    w.waitSeconds(1.5);
    EXPECT_EQ(w.coins(), 750);
    EXPECT_EQ(w.plays("Shop"), 0);
}

// Until the reload the bought item can still be hit; it must not be charged a second time. A
// different item bought in the same second is charged as usual.
TEST(ShopController, AnItemTappedAgainBeforeTheReloadIsNotChargedTwice) {
    Shop w(600);
    w.buy("shopItem-2");
    w.waitSeconds(0.4);  // the press animation has ended: taps are handled again
    w.tapOn("shopItem-2");
    EXPECT_EQ(w.coins(), 350);
    EXPECT_FALSE(w.asking());  // owned: nothing to ask
    w.buy("shopItem-1");
    EXPECT_EQ(w.coins(), 250);
    EXPECT_TRUE(w.bought(1));
    w.waitSeconds(1);
    EXPECT_EQ(w.text("PlayerMoney/Amount"), "250");
    EXPECT_EQ(w.colorOf("shopItem-1"), kGreen);
    EXPECT_EQ(w.colorOf("shopItem-2"), kGreen);
}

TEST(ShopController, TapsWhileAnItemAnimatesAreIgnored) {
    Shop w(1000);
    w.buy("shopItem-1");
    w.tapOn("shopItem-3");
    EXPECT_EQ(w.coins(), 900);
    EXPECT_FALSE(w.bought(3));
}

// One tap spends nothing: it asks, naming the item and its price; "No", or a tap beside the
// question, leaves coins and items as they were.
TEST(ShopController, ATapAsksBeforeSpendingAndNoOrATapBesideKeepsTheCoins) {
    Shop w(1000);
    host::LogCapture logs;
    w.tapOn("shopItem-2");
    EXPECT_EQ(w.coins(), 1000);
    EXPECT_FALSE(w.bought(2));
    EXPECT_TRUE(w.asking());
    EXPECT_EQ(w.text("Confirm/Question"), "Buy shopItem-2 for 250?");  // the fixture's items have no name label
    w.tapOn("Confirm/Confirm-No");
    EXPECT_FALSE(w.asking());
    w.waitSeconds(0.5);
    w.tapOn("shopItem-3");
    EXPECT_TRUE(w.asking());
    w.tapOn("Confirm/Backdrop");
    EXPECT_FALSE(w.asking());
    w.waitSeconds(1.5);
    EXPECT_EQ(w.coins(), 1000);
    EXPECT_FALSE(w.bought(2));
    EXPECT_FALSE(w.bought(3));
    w.buy("shopItem-3");
    EXPECT_EQ(w.coins(), 500);
    EXPECT_TRUE(w.bought(3));
}

TEST(ShopController, TheBackButtonLeavesForTheMenuAfterOneSecond) {
    Shop w;
    w.tapOn("BackButton");
    EXPECT_EQ(w.plays("Shop"), 1);
    EXPECT_EQ(w.component<host::AudioSource>("Shop").clip->path, "sounds/tap.wav");
    w.waitSeconds(0.96);
    EXPECT_EQ(w.scene(), "Shop");
    w.waitSeconds(0.04);
    EXPECT_EQ(w.scene(), "Menu");
}
