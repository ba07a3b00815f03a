/*
 * Checks what a level looks like right after the "Game" scene loads, and which values a restart
 * resets. Each test builds a Level, fills its settings store or the static fields of
 * MainGameController, calls open(), and then reads the controller and the scene objects. The
 * stored mode has to be in place before open(). The static fields belong to no Level object, so
 * tests set them beforehand to values that show whether loading wrote them.
 */
#include <gtest/gtest.h>

#include "level_world.h"

using leveltest::CareerLevel;
using leveltest::Level;

TEST(LevelSetup, WithoutAStoredModeTheLevelIsFreePlayWithGoalTenThousandAndCandy) {
    Level level;
    // Starts from the opposite of the expected value, so the check for true below can pass only if
    // opening the level sets it.
    MainGameController::canUseCandy = false;
    level.open();
    EXPECT_EQ(MainGameController::gameMode, "FREEPLAY");
    EXPECT_EQ(MainGameController::requiredBalance, 10000);
    EXPECT_TRUE(MainGameController::canUseCandy);
    EXPECT_EQ(MainGameController::gameTime, 0);
    EXPECT_EQ(MainGameController::maxSlotState, 6);
    EXPECT_EQ(level.tw->time().targetFrameRate(), 50);
    EXPECT_EQ(level.controller().delay, 11);
    EXPECT_FALSE(level.shown("EndPanel/End-Next"));
}

TEST(LevelSetup, CareerTakesGoalTimeAndCandyFromTheStoredLevel) {
    struct Case {
        const char* what;
        bool career;
        int storedCandy;
        bool candy;
    };
    // Only a stored 1 grants candy in career: 2 counts as no, just like 0. The last row stores 0
    // and still expects candy.
    const Case cases[] = {
        {"career, candy stored as 1", true, 1, true},
        {"career, candy stored as 0", true, 0, false},
        {"career, candy stored as 2", true, 2, false},
        {"free play ignores the stored flag", false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        level.chooseCareer({.id = 7, .seconds = 240, .goal = 900});
        level.tw.settings().setInt(settings_keys::CanUseCandy, c.storedCandy);
        // Replaces only the stored mode. The career goal of 900 stays in the store, so expecting
        // 10000 shows that free play doesn't read it.
        if (!c.career) level.chooseFreePlay();
        level.open();
        EXPECT_EQ(MainGameController::canUseCandy, c.candy);
        EXPECT_EQ(MainGameController::requiredBalance, c.career ? 900 : 10000);
        if (c.career) {
            EXPECT_EQ(level.controller().availableTime, 240);
        }
    }
}

TEST(LevelSetup, AnUnknownStoredModeLeavesGoalTimeAndCandyAsTheyWere) {
    // 77 and 5 differ from the free-play values 10000 and 0, so falling back to free play for an
    // unknown mode would be noticed.
    MainGameController::requiredBalance = 77;
    MainGameController::gameTime = 5;
    MainGameController::canUseCandy = false;
    Level level;
    level.tw.settings().setString(settings_keys::GameMode, "ARCADE");
    level.open();
    level.tw.frames(5);
    EXPECT_EQ(MainGameController::requiredBalance, 77);
    EXPECT_EQ(MainGameController::gameTime, 5);
    EXPECT_FALSE(MainGameController::canUseCandy);
    EXPECT_EQ(level.text("HUD/TimeText"), "00 : 00");  // the clock runs only in the two modes
    EXPECT_FALSE(MainGameController::gameIsFinished);
}

TEST(LevelSetup, ShopItemsShowOnlyWhenStoredAsExactlyOne) {
    Level level;
    // Item 1 is left without a stored value, which must hide it just as the 2 stored for item 3
    // does.
    level.tw.settings().setInt(settings_keys::shopItem(2), 1);
    level.tw.settings().setInt(settings_keys::shopItem(3), 2);
    level.open();
    EXPECT_FALSE(level.shown("Kitchen/ShopItem1"));
    EXPECT_TRUE(level.shown("Kitchen/ShopItem2"));
    EXPECT_FALSE(level.shown("Kitchen/ShopItem3"));
}

TEST(LevelSetup, TheHudTakesTheLayoutOfBuild102OnlyInThatBuild) {
    struct Case {
        const char* version;
        host::Vec3 moneyBG, missionBG, moneyText, missionText;
    };
    // "1.0.20" begins with "1.0.2", so this row fails if the version is compared by prefix instead
    // of as a whole.
    const Case cases[] = {
        {"1.0.2", {-0.9788503f, 1.542518f, 60.02323f}, {0.1599015f, 1.542555f, 60.0232f},
         {4.931007f, 0.086f, 2.416922e-07f}, {1.933002f, 0.085f, -4.517975e-08f}},
        {"1.0.1", {-6, 0, 0.5f}, {-3, 0, 0.5f}, {0, 0, 0}, {0, 0, 0}},
        {"1.0.20", {-6, 0, 0.5f}, {-3, 0, 0.5f}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Level level(leveltest::withVersion(c.version));
        level.open();
        EXPECT_EQ(level.tw.object("HUD/MoneyBG").localPosition(), c.moneyBG);
        EXPECT_EQ(level.tw.object("HUD/MissionBG").localPosition(), c.missionBG);
        EXPECT_EQ(level.tw.object("HUD/MoneyBG/MoneyText").localPosition(), c.moneyText);
        EXPECT_EQ(level.tw.object("HUD/MissionBG/MissionText").localPosition(), c.missionText);
    }
}

TEST(LevelSetup, ARestartStartsWithAnEmptyPlateNoMoneyAndEverySeatFree) {
    Level level;
    level.chooseFreePlay();
    level.open();
    while (level.customerCount() == 0) level.tw.frame();
    // The list and its count are separate fields, so both are filled by hand. The full flag
    // follows in the next frame.
    MainGameController::deliveryQueueItemsContent = {3, 1, 2, 4, 5, 6};
    MainGameController::deliveryQueueItems = 6;
    MainGameController::totalMoneyMade = 120;
    level.tw.frame();
    ASSERT_TRUE(MainGameController::deliveryQueueIsFull);

    level.tw.key(host::Key::R);
    EXPECT_EQ(level.customerCount(), 0);
    EXPECT_EQ(MainGameController::deliveryQueueItems, 0);
    EXPECT_TRUE(MainGameController::deliveryQueueItemsContent.empty());
    EXPECT_FALSE(MainGameController::deliveryQueueIsFull);
    EXPECT_EQ(MainGameController::totalMoneyMade, 0);
    EXPECT_EQ(level.controller().availableSeatForCustomers, (std::vector<bool>{true, true, true}));
    // The opening wait starts over too, so no customer may come yet.
    EXPECT_FALSE(level.controller().canCreateNewCustomer);
}

TEST(LevelSetup, ThePlateCountsAsFullFromSixItemsAlsoAfterTheLevelEnded) {
    Level level;
    // A goal of 0 is already met with no money made, so the level ends with its 60 seconds barely
    // touched.
    level.chooseCareer({.id = 1, .seconds = 60, .goal = 0});  // ends in the first frame
    level.open();
    level.tw.frame();
    ASSERT_TRUE(MainGameController::gameIsFinished);
    // Ending on 0 after 7 shows that the flag is also cleared again, not just set.
    for (int items : {5, 6, 7, 0}) {
        MainGameController::deliveryQueueItems = items;
        level.tw.frame();
        EXPECT_EQ(MainGameController::deliveryQueueIsFull, items >= 6) << items << " items";
    }
}
