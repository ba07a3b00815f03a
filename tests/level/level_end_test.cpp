#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "common/text_mesh_controller.h"
#include "level_world.h"
#include "testkit/write_log_store.h"

using leveltest::CareerLevel;
using leveltest::Level;

namespace {

std::string statusPicture(Level& level) {
    auto& material = level.tw.object("EndPanel/Status").require<host::Renderer>().material();
    return material.mainTexture ? material.mainTexture->path : "none";
}

std::string playingClip(Level& level) {
    auto& audio = level.audio();
    return audio.clip ? audio.clip->path : "none";
}

void expectNothingStored(Level& level, int levelId) {
    auto& s = level.tw.settings();
    EXPECT_FALSE(s.hasKey(settings_keys::PlayerMoney));
    EXPECT_FALSE(s.hasKey(settings_keys::UserLevelAdvance));
    EXPECT_FALSE(s.hasKey(settings_keys::levelTime(levelId)));
    EXPECT_FALSE(s.hasKey(settings_keys::levelSpeed(levelId)));
}

}  // namespace

TEST(LevelEnd, CareerGoalReachedWithTimeLeftWinsStoresAndOffersTheNextLevel) {
    Level level;
    level.chooseCareer({.id = 3, .seconds = 60, .goal = 50, .prize = 40});
    level.tw.settings().setInt(settings_keys::UserLevelAdvance, 2);
    level.tw.settings().setInt(settings_keys::PlayerMoney, 100);
    level.open();
    level.playUntil(20);
    EXPECT_FALSE(level.shown("EndPanel"));
    EXPECT_FALSE(level.shown("EndPanel/End-Next"));

    host::LogCapture logs;
    MainGameController::totalMoneyMade = 50;  // a customer paid, 40 s before the end
    level.tw.frame();
    EXPECT_TRUE(MainGameController::gameIsFinished);
    EXPECT_TRUE(logs.contains("Wow, You beat the level! :)"));
    EXPECT_TRUE(level.shown("EndPanel"));
    EXPECT_TRUE(level.shown("EndPanel/End-Next"));
    EXPECT_EQ(statusPicture(level), "pictures/win.png");
    EXPECT_EQ(playingClip(level), "sounds/win.wav");
    EXPECT_TRUE(level.audio().isPlaying());

    auto& s = level.tw.settings();
    EXPECT_EQ(s.getInt(settings_keys::UserLevelAdvance), 3);
    EXPECT_EQ(s.getInt(settings_keys::PlayerMoney), 140);
    EXPECT_NEAR(s.getFloat(settings_keys::levelTime(3)), 20.02, 0.001);

    // The ended level stands still: clock, HUD and customers.
    std::string clock = level.text("HUD/TimeText");
    int customers = level.customerCount();
    MainGameController::totalMoneyMade = 75;
    level.tw.waitSeconds(15);
    EXPECT_EQ(level.text("HUD/TimeText"), clock);
    EXPECT_EQ(level.text("HUD/MoneyBG/MoneyText"), "50");
    EXPECT_EQ(level.customerCount(), customers);
    EXPECT_EQ(logs.count("Wow, You beat the level! :)"), 1);
}

TEST(LevelEnd, OnlyTheNextLevelToWinMovesTheCareerOnButThePrizeIsPaidEveryTime) {
    struct Case {
        int levelId, progressBefore, progressAfter;
    };
    constexpr int limit = std::numeric_limits<std::int32_t>::max();
    // At the int limit the career stops there; a negative stored progress counts as none won.
    for (const Case& c : {Case{3, 2, 3}, Case{3, 5, 5}, Case{3, 3, 3}, Case{1, 0, 1}, Case{limit, limit - 1, limit},
                          Case{limit, limit, limit}, Case{2, -5, 1}}) {
        SCOPED_TRACE("level " + std::to_string(c.levelId) + " with progress " + std::to_string(c.progressBefore));
        Level level;
        level.chooseCareer({.id = c.levelId, .seconds = 90, .goal = 0, .prize = 25});  // won in the first frame
        level.tw.settings().setInt(settings_keys::UserLevelAdvance, c.progressBefore);
        level.tw.settings().setInt(settings_keys::PlayerMoney, 100);
        level.open();
        level.tw.frame();
        ASSERT_TRUE(MainGameController::gameIsFinished);
        EXPECT_EQ(level.tw.settings().getInt(settings_keys::UserLevelAdvance), c.progressAfter);
        EXPECT_EQ(level.tw.settings().getInt(settings_keys::PlayerMoney), 125);
    }
}

// The stars come from the stored time, so a replay keeps the best (lowest) one.
TEST(LevelEnd, WinningALevelAgainKeepsItsBestTime) {
    struct Case {
        float storedBefore;
        double storedAfter;
    };
    for (Case c : {Case{12.5f, 12.5}, Case{60.0f, 40.02}}) {
        SCOPED_TRACE(c.storedBefore);
        Level level;
        level.chooseCareer({.id = 4, .seconds = 90, .goal = 30});
        level.tw.settings().setFloat(settings_keys::levelTime(4), c.storedBefore);
        level.open();
        level.playUntil(40);
        MainGameController::totalMoneyMade = 30;
        level.tw.frame();
        ASSERT_TRUE(MainGameController::gameIsFinished);
        EXPECT_NEAR(level.tw.settings().getFloat(settings_keys::levelTime(4)), c.storedAfter, 0.001);
    }
}

// The speed of the last win goes in the win's own write, beside its time and progress: 50 or 75
// marks the level on the career map, a win at full speed writes 100 and so clears the mark.
TEST(LevelEnd, TheWinsGameSpeedIsStoredInTheWinsWrite) {
    struct Case {
        int speedBefore, storedBefore, storedAfter;
    };
    for (Case c : {Case{50, -1, 50}, Case{75, 100, 75}, Case{100, 50, 100}, Case{100, -1, 100}}) {
        SCOPED_TRACE("won at " + std::to_string(c.speedBefore) + "% over " + std::to_string(c.storedBefore));
        auto store = std::make_unique<testkit::WriteLogStore>();
        testkit::WriteLogStore* log = store.get();
        Level level({}, std::move(store));
        level.chooseCareer({.id = 6, .seconds = 90, .goal = 0, .prize = 10});  // won in the first frame
        level.tw.settings().setInt(settings_keys::GameSpeed, c.speedBefore);
        if (c.storedBefore >= 0) level.tw.settings().setInt(settings_keys::levelSpeed(6), c.storedBefore);
        level.open();
        log->writes.clear();
        level.tw.frame();
        ASSERT_TRUE(MainGameController::gameIsFinished);
        EXPECT_EQ(level.tw.settings().getInt(settings_keys::levelSpeed(6)), c.storedAfter);
        ASSERT_EQ(log->writes.size(), 1u);
        const auto& keys = log->writes.front();
        for (const std::string& key : {settings_keys::levelSpeed(6), settings_keys::levelTime(6),
                                       std::string(settings_keys::UserLevelAdvance), std::string(settings_keys::PlayerMoney)})
            EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
    }
}

// A prize added to a balance near the int limit stays at the limit instead of wrapping round.
TEST(LevelEnd, ThePrizeSaturatesAtTheIntLimit) {
    Level level;
    level.chooseCareer({.id = 1, .seconds = 90, .goal = 0, .prize = 100});
    level.tw.settings().setInt(settings_keys::PlayerMoney, 2147483600);
    level.open();
    level.tw.frame();
    ASSERT_TRUE(MainGameController::gameIsFinished);
    EXPECT_EQ(level.tw.settings().getInt(settings_keys::PlayerMoney), 2147483647);
}

TEST(LevelEnd, CareerTimeUpLosesShowsPictureOneAndPlaysTwoSoundsTwoSecondsApart) {
    Level level;
    level.chooseCareer({.id = 5, .seconds = 3, .goal = 100, .prize = 40});
    level.open();
    host::LogCapture logs;
    level.playUntilEnded(5);
    EXPECT_TRUE(logs.contains("Time is up! You have failed :("));
    EXPECT_TRUE(level.shown("EndPanel"));
    EXPECT_FALSE(level.shown("EndPanel/End-Next"));
    EXPECT_EQ(statusPicture(level), "pictures/lose.png");
    EXPECT_EQ(playingClip(level), "sounds/time_end.wav");
    double timeEndAt = level.audio().startedAt();

    level.tw.waitSeconds(1.9);
    EXPECT_EQ(playingClip(level), "sounds/time_end.wav");
    level.tw.waitSeconds(0.2);
    EXPECT_EQ(playingClip(level), "sounds/lose.wav");
    EXPECT_TRUE(level.audio().isPlaying());
    EXPECT_NEAR(level.audio().startedAt() - timeEndAt, 2.0, 0.021);
    EXPECT_EQ(level.audio().playCount(), 2);
    EXPECT_EQ(logs.count("Time is up! You have failed :("), 1);
    expectNothingStored(level, 5);
}

// A loss at a slower speed leaves the level's mark (and everything else) as the last win left it.
TEST(LevelEnd, ALossAtASlowerSpeedWritesNothing) {
    auto store = std::make_unique<testkit::WriteLogStore>();
    testkit::WriteLogStore* log = store.get();
    Level level({}, std::move(store));
    level.chooseCareer({.id = 5, .seconds = 2, .goal = 100, .prize = 40});
    level.tw.settings().setInt(settings_keys::GameSpeed, 50);
    level.tw.settings().setInt(settings_keys::levelSpeed(5), 100);
    level.open();
    log->writes.clear();
    level.playUntilEnded(6);
    EXPECT_FALSE(level.shown("EndPanel/End-Next"));  // lost
    EXPECT_TRUE(log->writes.empty());
    EXPECT_EQ(level.tw.settings().getInt(settings_keys::levelSpeed(5)), 100);
}

// Free play goes on past its goal: each time the money newly reaches it, one log line, one
// win sound and a text on screen; not once per frame while it stays there.
TEST(LevelEnd, FreePlayGoalIsAnnouncedOnceEachTimeItIsReachedAndTheLevelGoesOn) {
    Level level;
    level.chooseFreePlay();
    level.open();
    level.tw.frame();
    host::LogCapture logs;
    const char* announcement = "Wow, You beat the goal in freeplay mode. But You can continue... :)";
    auto goalTexts = [&] {
        int n = 0;
        for (host::Object* o : level.tw->allObjects())
            if (auto* t = o->get<TextMeshController>(); t && t->myText == "Goal reached!" && !o->isDestroyed()) ++n;
        return n;
    };
    MainGameController::totalMoneyMade = 10000;
    level.tw.frames(60);
    EXPECT_EQ(logs.count(announcement), 1);
    EXPECT_EQ(level.audio().playCount(), 1);
    EXPECT_EQ(goalTexts(), 1);

    MainGameController::totalMoneyMade -= MainGameController::globalTrashLoss;  // a discard
    level.tw.frames(10);
    EXPECT_EQ(logs.count(announcement), 1);
    MainGameController::totalMoneyMade = 10200;  // reached again
    level.tw.frames(10);
    EXPECT_EQ(logs.count(announcement), 2);
    EXPECT_EQ(level.audio().playCount(), 2);
    EXPECT_FALSE(MainGameController::gameIsFinished);
    EXPECT_FALSE(level.shown("EndPanel"));
    expectNothingStored(level, 0);
}

// The goal met while less than one second is left counts as a win: the money came in before
// the clock ran out. It pays, stores and sounds like any other win.
TEST(LevelEnd, GoalMetInTheLastSecondWinsTheLevel) {
    Level level;
    level.chooseCareer({.id = 2, .seconds = 3, .goal = 50, .prize = 10});
    level.tw.settings().setInt(settings_keys::UserLevelAdvance, 1);
    level.open();
    level.playUntil(2.0);
    ASSERT_EQ(MainGameController::gameTime, 1);
    ASSERT_FALSE(MainGameController::gameIsFinished);

    host::LogCapture logs;
    MainGameController::totalMoneyMade = 50;  // paid late in the frame that showed the last second
    level.tw.frame();
    ASSERT_EQ(MainGameController::gameTime, 0);
    EXPECT_TRUE(MainGameController::gameIsFinished);
    EXPECT_TRUE(logs.contains("Wow, You beat the level! :)"));
    EXPECT_FALSE(logs.contains("Time is up! You have failed :("));
    EXPECT_EQ(statusPicture(level), "pictures/win.png");
    EXPECT_TRUE(level.shown("EndPanel/End-Next"));
    auto& s = level.tw.settings();
    EXPECT_EQ(s.getInt(settings_keys::UserLevelAdvance), 2);
    EXPECT_EQ(s.getInt(settings_keys::PlayerMoney), 10);
    EXPECT_NEAR(s.getFloat(settings_keys::levelTime(2)), 2.02, 0.001);

    level.tw.waitSeconds(3);  // no time-up sounds follow
    EXPECT_EQ(playingClip(level), "sounds/win.wav");
    EXPECT_EQ(level.audio().playCount(), 1);
    EXPECT_EQ(level.text("HUD/TimeText"), "00 : 01");
}

// A career hand-over with nothing but the mode: goal 0 and no time at all. The goal is met
// from the start, so the level is won in its first frame; the time is stored under level 0.
TEST(LevelEnd, CareerWithNoStoredParametersIsWonAtOnceAndStoresUnderLevelZero) {
    Level level;
    level.tw.settings().setString(settings_keys::GameMode, settings_keys::Career);
    level.open();
    host::LogCapture logs;
    level.tw.frame();
    EXPECT_TRUE(MainGameController::gameIsFinished);
    EXPECT_TRUE(logs.contains("Wow, You beat the level! :)"));
    auto& s = level.tw.settings();
    EXPECT_TRUE(s.hasKey(settings_keys::levelTime(0)));
    EXPECT_EQ(s.getInt(settings_keys::UserLevelAdvance), 0);
    EXPECT_EQ(s.getInt(settings_keys::PlayerMoney), 0);
    EXPECT_EQ(playingClip(level), "sounds/win.wav");
}
