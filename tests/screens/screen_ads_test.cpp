// What the screens ask of the ads facade: banners, interstitials and the rewarded video.
#include <gtest/gtest.h>

#include "common/settings_keys.h"
#include "testkit/recording_platform.h"
#include "screens_world.h"

using testkit::RecordingPlatform;
using screens_test::ScreensWorld;
using Calls = std::vector<std::string>;

namespace {
// A balance that was never stored reads as 0, so tests need not set one first.
int coins(ScreensWorld& w) { return w.settings().getInt(settings_keys::PlayerMoney, 0); }

// The native side's report of how the video ended, as it arrives: a message to "Platform".
void reportVideo(ScreensWorld& w, const std::string& report) {
    // The frame after posting lets the message take effect, so callers can check the coins
    // straight away.
    w->postMessage("Platform", "OnVideoAdReward", report);
    w.frame();
}
}  // namespace

// --- main menu -------------------------------------------------------------------------------------

TEST(MenuAds, TheMenuBringsUpTheFacadeWhichOutlivesTheMenu) {
    ScreensWorld w;
    w.loadScene("Menu");
    w.frame();
    // A hard assertion, because the lines after it need the object to exist.
    ASSERT_NE(w->find("Platform"), nullptr);
    long facade = w.object("Platform").id();
    w.tapOn("Button-03");
    w.waitSeconds(1);
    ASSERT_EQ(w.scene(), "Shop");
    // The same id shows that the object itself survived the scene change, not that the shop made
    // another of the same name.
    EXPECT_EQ(w.object("Platform").id(), facade);
}

TEST(MenuAds, TheMenuShowsNoBanner) {
    ScreensWorld w;
    // Installed before the scene loads, so that requests made while the menu opens are recorded
    // too. The facade owns the recorder; the reference stays usable across scene changes because
    // the facade outlives them.
    RecordingPlatform& platform = RecordingPlatform::install(w.world());
    w.loadScene("Menu");
    w.waitSeconds(1);
    EXPECT_EQ(platform.calls, Calls{});
}

TEST(MenuAds, ARewardOnABalanceNearTheLimitSaturates) {
    ScreensWorld w;
    // 20 more coins would pass the largest int by 13.
    w.settings().setInt(settings_keys::PlayerMoney, 2147483640);
    w.loadScene("Menu");
    w.tapOn("PlayerMoney");
    w.waitSeconds(1.1);
    EXPECT_EQ(coins(w), 2147483647);
}

TEST(MenuAds, ASuccessfulRewardedVideoAddsTwentyCoinsAfterTheWait) {
    ScreensWorld w;  // simulated platform: every video succeeds at once
    w.settings().setInt(settings_keys::PlayerMoney, 100);
    w.loadScene("Menu");
    w.tapOn("PlayerMoney");
    // The coins arrive with the end of the one-second wait: not yet at 0.96 s, but there at 1.0 s,
    // in the store and on the label alike.
    w.waitSeconds(0.96);
    EXPECT_EQ(coins(w), 100);
    w.waitSeconds(0.04);
    EXPECT_EQ(coins(w), 120);
    EXPECT_EQ(w.text("PlayerMoney/Amount"), "120");

    w.waitSeconds(0.1);
    w.tapOn("PlayerMoney");
    w.waitSeconds(1);
    // Each video pays once: 120 + 20 = 140. A grant left over from the first video would make it
    // 160.
    EXPECT_EQ(coins(w), 140);
    EXPECT_EQ(w.text("PlayerMoney/Amount"), "140");
}

TEST(MenuAds, OnlyASuccessReportGrantsTheCoins) {
    struct Case {
        std::vector<std::string> reports;
        int coins;
    };
    // Reports 8 and 9 leave the request open, so the 1 after them still pays. Report 15 ends it,
    // so a later 1 pays nothing. Reports 14 and 2 grant nothing, and neither does a 1 that names
    // the banner instead of the video.
    for (const Case& c : {Case{{"4#1#Video"}, 20}, Case{{"4#8#Video", "4#9#Video", "4#1#Video"}, 20},
                          Case{{"4#15#Video", "4#1#Video"}, 0}, Case{{"4#14#Video"}, 0}, Case{{"4#2#Video"}, 0},
                          Case{{"4#1#Banner"}, 0}}) {
        SCOPED_TRACE(c.reports.front());
        ScreensWorld w;
        // This platform never answers by itself, so the outcome depends on the posted reports
        // alone.
        RecordingPlatform::install(w.world());
        w.loadScene("Menu");
        w.tapOn("PlayerMoney");
        // The video is asked for only when this wait ends; the reports must come after it.
        w.waitSeconds(1);
        for (const std::string& report : c.reports) reportVideo(w, report);
        EXPECT_EQ(coins(w), c.coins);
        EXPECT_EQ(w.text("PlayerMoney/Amount"), std::to_string(c.coins));
    }
}

// A video asked for before another button's wait has ended: both actions happen.
TEST(MenuAds, AVideoAndALaterButtonBothHappen) {
    ScreensWorld w;
    w.loadScene("Menu");
    w.tapOn("PlayerMoney");
    // Lets the press animation end, since taps are ignored while it runs.
    w.waitSeconds(0.3);
    w.tapOn("Button-04");
    // Now 1.0 s after the first tap: the video has paid, but the button tapped at 0.3 s does not
    // leave until 1.3 s.
    w.waitSeconds(0.7);
    EXPECT_EQ(coins(w), 20);
    EXPECT_EQ(w.scene(), "Menu");
    w.waitSeconds(0.3);
    EXPECT_EQ(w.scene(), "BuyCoinPack");
    // The next screen reads the stored balance, so the video's coins already show there.
    EXPECT_EQ(w.text("Balance"), "Coins: 20");
}

// The report may come back after the menu has gone; the coins are still the player's.
TEST(MenuAds, AVideoThatEndsAfterTheMenuHasGoneStillPays) {
    ScreensWorld w;
    RecordingPlatform::install(w.world());
    w.loadScene("Menu");
    w.tapOn("PlayerMoney");
    w.waitSeconds(0.3);
    w.tapOn("Button-04");
    // 1.4 s after the first tap, so the video was asked for at 1.0 s and the menu left at 1.3 s,
    // with no report yet. The grant therefore cannot depend on an object of the menu.
    w.waitSeconds(1.1);
    ASSERT_EQ(w.scene(), "BuyCoinPack");
    reportVideo(w, "4#1#Video");
    EXPECT_EQ(coins(w), 20);
}

// --- career map ------------------------------------------------------------------------------------

TEST(CareerMapAds, ShowsTheBannerAndClosesItOnLeavingForALevel) {
    ScreensWorld w;
    RecordingPlatform& platform = RecordingPlatform::install(w.world());
    w.loadScene("LevelSelection");
    w.frame();
    EXPECT_EQ(platform.calls, Calls{"ShowAd AT_Banner_Bottom Banner"});
    // Opening a level takes under 0.3 s, not the back button's full second, and asks for no
    // interstitial.
    w.tapOn("Pages/Page-1/Level-1");
    w.waitSeconds(0.3);
    ASSERT_EQ(w.scene(), "Game");
    EXPECT_EQ(platform.calls, (Calls{"ShowAd AT_Banner_Bottom Banner", "CloseAd AT_Banner_Bottom"}));
}

TEST(CareerMapAds, TheBackButtonAsksForAnInterstitialAsItLeaves) {
    ScreensWorld w;
    RecordingPlatform& platform = RecordingPlatform::install(w.world());
    w.loadScene("LevelSelection");
    w.tapOn("BackButton");
    // Until the wait is over the banner is the only request, so the interstitial belongs to the
    // leaving and not to the tap.
    w.waitSeconds(0.96);
    EXPECT_EQ(platform.calls, Calls{"ShowAd AT_Banner_Bottom Banner"});
    w.waitSeconds(0.04);
    ASSERT_EQ(w.scene(), "Menu");
    // The lists are compared in order: the interstitial is asked for while the banner is still up,
    // and the banner closes last.
    EXPECT_EQ(platform.calls, (Calls{"ShowAd AT_Banner_Bottom Banner", "ShowAd AT_Interstitial Interstitial",
                                     "CloseAd AT_Banner_Bottom"}));
}

// --- shop ------------------------------------------------------------------------------------------

TEST(ShopAds, ShowsTheBannerAndTheBackButtonAsksForAnInterstitial) {
    ScreensWorld w;
    RecordingPlatform& platform = RecordingPlatform::install(w.world());
    w.loadScene("Shop");
    // The banner is already asked for when loading returns; the test runs no frame of its own
    // first.
    EXPECT_EQ(platform.calls, Calls{"ShowAd AT_Banner_Bottom Banner"});
    w.tapOn("BackButton");
    w.waitSeconds(1);
    ASSERT_EQ(w.scene(), "Menu");
    EXPECT_EQ(platform.calls, (Calls{"ShowAd AT_Banner_Bottom Banner", "ShowAd AT_Interstitial Interstitial",
                                     "CloseAd AT_Banner_Bottom"}));
}

// The back key leaves the shop and the career map by the same way as their back buttons, at once
// and with the same interstitial.
TEST(ShopAds, TheBackKeyLeavesTheSideScreensWithTheBackButtonsInterstitial) {
    for (const char* scene : {"Shop", "LevelSelection"}) {
        SCOPED_TRACE(scene);
        // A new world and recorder for each screen, so the calls of the first do not show up in
        // the second.
        ScreensWorld w;
        RecordingPlatform& platform = RecordingPlatform::install(w.world());
        w.loadScene(scene);
        w.key(host::Key::Escape);
        // No wait in between: unlike the button, the key leaves without the one-second delay, yet
        // makes the same three calls in the same order.
        ASSERT_EQ(w.scene(), "Menu");
        EXPECT_EQ(platform.calls, (Calls{"ShowAd AT_Banner_Bottom Banner", "ShowAd AT_Interstitial Interstitial",
                                         "CloseAd AT_Banner_Bottom"}));
    }
}

TEST(ShopAds, ThePurchaseReloadClosesAndReopensTheBanner) {
    ScreensWorld w;
    RecordingPlatform& platform = RecordingPlatform::install(w.world());
    // Exactly the price of the first item, so the purchase goes through.
    w.settings().setInt(settings_keys::PlayerMoney, 100);
    w.loadScene("Shop");
    w.tapOn("shopItem-1");
    w.tapOn("Confirm/Confirm-Yes");  // a purchase is confirmed
    w.waitSeconds(1);
    // The reload after a purchase is a leaving and an entering of the same scene: the old shop
    // closes its banner and the new one asks for its own. No interstitial is asked for, as the
    // player stays in the shop.
    EXPECT_EQ(platform.calls, (Calls{"ShowAd AT_Banner_Bottom Banner", "CloseAd AT_Banner_Bottom",
                                     "ShowAd AT_Banner_Bottom Banner"}));
}

TEST(ShopAds, TheVideosTwentyCoinsCountTowardsAPurchaseInTheSameVisit) {
    ScreensWorld w;  // simulated platform
    // 20 short of the second item's price, which is just what one video pays.
    w.settings().setInt(settings_keys::PlayerMoney, 230);
    w.loadScene("Shop");
    w.tapOn("shopItem-2");  // 250: too dear
    EXPECT_EQ(coins(w), 230);
    // Tapped right after the refusal: the shaking item does not hold off this tap.
    w.tapOn("PlayerMoney");
    w.waitSeconds(1);
    EXPECT_EQ(coins(w), 250);
    EXPECT_EQ(w.text("PlayerMoney/Amount"), "250");
    // The same item that was refused before now gets its question, without the shop having been
    // loaded again.
    w.tapOn("shopItem-2");
    w.tapOn("Confirm/Confirm-Yes");  // a purchase is confirmed
    EXPECT_EQ(coins(w), 0);
    EXPECT_EQ(w.settings().getInt(settings_keys::shopItem(2)), 1);
}

TEST(ShopAds, AFailedVideoGrantsNothing) {
    ScreensWorld w;
    RecordingPlatform::install(w.world());
    w.settings().setInt(settings_keys::PlayerMoney, 230);
    w.loadScene("Shop");
    w.tapOn("PlayerMoney");
    w.waitSeconds(1);
    // Sent once the wait is over and the video has been asked for, so it is the failure that keeps
    // the balance at 230, not a missing request.
    reportVideo(w, "4#15#Video");
    EXPECT_EQ(coins(w), 230);
    EXPECT_EQ(w.text("PlayerMoney/Amount"), "230");
}

// --- coin packs ------------------------------------------------------------------------------------

TEST(CoinPackAds, TheCoinPackScreenShowsNoAds) {
    ScreensWorld w;
    RecordingPlatform& platform = RecordingPlatform::install(w.world());
    w.loadScene("BuyCoinPack");
    w.tapOn("coinPack-1");
    // Past the 1.5 s reload, so the empty list at the end covers opening the screen, its reload
    // after a purchase and leaving it by the back button.
    w.waitSeconds(1.6);
    w.tapOn("BackButton");
    w.waitSeconds(1.1);
    ASSERT_EQ(w.scene(), "Menu");
    EXPECT_EQ(platform.calls, Calls{});
}
