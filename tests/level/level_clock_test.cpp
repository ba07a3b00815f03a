#include <gtest/gtest.h>

#include "level_world.h"

using leveltest::CareerLevel;
using leveltest::Level;

namespace {

struct ClockCase {
    const char* what;
    bool career;
    int availableTime;
    double sinceLoad;
    int gameTime;
    const char* shown;
};

// Jumps close to the moment in one long frame (everything waiting in game time catches up),
// then plays the last half second in ordinary frames.
void reach(Level& level, double sinceLoad) {
    if (sinceLoad > 1) level.tw->step(sinceLoad - 0.5);
    level.playUntil(sinceLoad);
}

}  // namespace

TEST(LevelClock, ShowsWholeSecondsRoundedUpWhileGameTimeRoundsTowardsZero) {
    const ClockCase cases[] = {
        {"career, first frame", true, 300, 0.02, 299, "05 : 00"},
        {"career, 65 s left", true, 300, 235, 65, "01 : 05"},
        {"career, half a second left", true, 300, 299.5, 0, "00 : 01"},
        {"free play, after a minute", false, 0, 61.2, 61, "01 : 02"},
        {"free play, past 100 minutes", false, 0, 6000.02, 6000, "100 : 01"},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        if (c.career)
            level.chooseCareer({.id = 1, .seconds = c.availableTime, .goal = 100000});
        else
            level.chooseFreePlay();
        level.open();
        reach(level, c.sinceLoad);
        EXPECT_EQ(MainGameController::gameTime, c.gameTime);
        EXPECT_EQ(level.text("HUD/TimeText"), c.shown);
        EXPECT_EQ(level.controller().remainingTime, c.shown);
    }
}

// The clock's text is made again only when the shown second changes: played through in one
// level, each moment shows its own second, across minute boundaries too.
TEST(LevelClock, TheShownTimeFollowsTheClockSecondBySecondInOneLevel) {
    struct Moment {
        double sinceLoad;
        const char* shown;
    };
    const Moment moments[] = {
        {0.02, "02 : 05"}, {0.98, "02 : 05"}, {1.02, "02 : 04"}, {1.5, "02 : 04"},
        {5.02, "02 : 00"}, {6.02, "01 : 59"}, {65.02, "01 : 00"}, {124.5, "00 : 01"},
    };
    Level level;
    level.chooseCareer({.id = 1, .seconds = 125, .goal = 100000});
    level.open();
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.sinceLoad);
        level.playUntil(m.sinceLoad);
        EXPECT_EQ(level.text("HUD/TimeText"), m.shown);
        EXPECT_EQ(level.controller().remainingTime, m.shown);
    }
}

TEST(LevelClock, CareerClockFreezesAtOneSecondWhenTheTimeRunsOut) {
    Level level;
    level.chooseCareer({.id = 1, .seconds = 3, .goal = 100});
    level.open();
    level.playUntilEnded(5);
    level.tw.waitSeconds(4);
    EXPECT_EQ(level.text("HUD/TimeText"), "00 : 01");
    EXPECT_EQ(MainGameController::gameTime, 0);
}

TEST(LevelClock, FormatsEachPartWithAtLeastTwoDigitsAndALeadingMinus) {
    struct Case {
        int minutes, seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "00 : 00"}, {3, 5, "03 : 05"},     {59, 59, "59 : 59"},   {100, 1, "100 : 01"},
        {0, -1, "00 : -01"}, {-1, -5, "-01 : -05"}, {-12, -30, "-12 : -30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainGameController::formatClock(c.minutes, c.seconds), c.text) << c.minutes << ", " << c.seconds;
}

TEST(LevelHud, ShowsMoneyMadeAndGoalAsPlainNumbers) {
    Level level;
    level.chooseCareer({.id = 1, .seconds = 60, .goal = 2500});
    level.open();
    level.tw.frame();
    EXPECT_EQ(level.text("HUD/MoneyBG/MoneyText"), "0");
    EXPECT_EQ(level.text("HUD/MissionBG/MissionText"), "2500");
    MainGameController::totalMoneyMade = -30;  // two discards
    level.tw.frame();
    EXPECT_EQ(level.text("HUD/MoneyBG/MoneyText"), "-30");
}

// The texts and the bar are set again only when the money or the goal changes: in one level,
// each change (of either, back to an earlier value, or none) shows in the very next frame.
TEST(LevelHud, TheTextsAndTheBarFollowEachChangeOfMoneyOrGoal) {
    struct Step {
        int money, goal;
        const char* moneyShown;
        const char* goalShown;
        float share;
    };
    const Step steps[] = {
        {0, 2500, "0", "2500", 0},       {1250, 2500, "1250", "2500", 0.5f}, {1250, 2500, "1250", "2500", 0.5f},
        {1250, 5000, "1250", "5000", 0.25f}, {-30, 5000, "-30", "5000", 0},  {0, 5000, "0", "5000", 0},
        {5000, 5000, "5000", "5000", 1},
    };
    Level level;
    level.chooseCareer({.id = 1, .seconds = 60, .goal = 2500});
    level.open();
    level.tw.frame();
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.money) + " of " + std::to_string(step.goal));
        MainGameController::totalMoneyMade = step.money;
        MainGameController::requiredBalance = step.goal;
        level.tw.frame();
        EXPECT_EQ(level.text("HUD/MoneyBG/MoneyText"), step.moneyShown);
        EXPECT_EQ(level.text("HUD/MissionBG/MissionText"), step.goalShown);
        host::Object& bar = level.tw.object("HUD/GoalBar");
        EXPECT_NEAR(bar.localScale().x, 2 * step.share, 1e-5);
        EXPECT_NEAR(bar.localPosition().x - bar.localScale().x / 2, -4, 1e-5);  // the left end stays
    }
}

// How far the money is from the goal shows as a bar that fills from its left end.
TEST(LevelHud, AGoalBarFillsWithTheMoneyMade) {
    struct Case {
        int money;
        float share;
    };
    for (Case c : {Case{0, 0}, Case{1250, 0.5f}, Case{2500, 1}, Case{9000, 1}, Case{-30, 0}}) {
        SCOPED_TRACE(c.money);
        Level level;
        level.chooseCareer({.id = 1, .seconds = 60, .goal = 2500});
        level.open();
        level.tw.frame();
        MainGameController::totalMoneyMade = c.money;
        level.tw.frame();
        host::Object& bar = level.tw.object("HUD/GoalBar");
        EXPECT_NEAR(bar.localScale().x, 2 * c.share, 1e-5);
        EXPECT_NEAR(bar.localPosition().x - bar.localScale().x / 2, -4, 1e-5);  // the left end stays
    }
}
