#include <gtest/gtest.h>

#include "common/settings_keys.h"
#include "level_world.h"
#include "platform_bridge/platform_component.h"

using leveltest::Level;

namespace {

void expectRunning(Level& level, float timeScale) {
    EXPECT_EQ(level.tw->time().timeScale(), timeScale);
    EXPECT_EQ(level.tw->listenerVolume(), 1.0f);
    EXPECT_FALSE(PauseManager::isPaused);
    EXPECT_FALSE(level.shown("PausePanel"));
}

void expectPaused(Level& level) {
    EXPECT_EQ(level.tw->time().timeScale(), 0.0f);
    EXPECT_EQ(level.tw->listenerVolume(), 0.0f);
    EXPECT_TRUE(PauseManager::isPaused);
    EXPECT_TRUE(level.shown("PausePanel"));
    EXPECT_EQ(level.pauseManager().currentPage, PauseManager::Page::PAUSE);
}

// A level that has ended with a loss: the end panel is up.
void loseCareerLevel(Level& level) {
    level.chooseCareer({.id = 1, .seconds = 3, .goal = 100});
    level.open();
    level.playUntilEnded(5);
}

}  // namespace

TEST(PauseMenu, OpensRunningWithThePanelHidden) {
    Level level;
    level.tw->time().setTimeScale(0);  // as a level left paused would hand it over
    level.tw->setListenerVolume(0);
    level.open();
    level.tw.frame();
    expectRunning(level, 1.0f);
    EXPECT_TRUE(PauseManager::soundEnabled);
    EXPECT_EQ(level.pauseManager().currentPage, PauseManager::Page::PLAY);
}

TEST(PauseMenu, PauseButtonFreezesEveryWaitUntilResumed) {
    Level level;
    level.chooseFreePlay();
    level.open();
    level.playUntil(1.0);
    host::LogCapture logs;
    level.tw.tapOn("PauseBtn");
    expectPaused(level);
    EXPECT_TRUE(logs.contains("Game in Paused..."));

    double frozenAt = level.sinceLoad();
    std::string clock = level.text("HUD/TimeText");
    level.tw.frames(1000);  // twenty seconds of real time
    EXPECT_EQ(level.sinceLoad(), frozenAt);
    EXPECT_EQ(level.text("HUD/TimeText"), clock);
    EXPECT_FALSE(level.controller().canCreateNewCustomer);
    EXPECT_EQ(level.customerCount(), 0);

    level.tw.tapOn("PausePanel/Btn-Resume");
    expectRunning(level, 1.0f);
    EXPECT_TRUE(logs.contains("Unpause"));
    // The opening wait goes on where it stood: the first customer still comes at 2 s.
    while (level.customerCount() == 0 && level.sinceLoad() < 5) level.tw.frame();
    EXPECT_GT(level.sinceLoad(), 2.0);
    EXPECT_LT(level.sinceLoad(), 2.1);
}

TEST(PauseMenu, CoolDownBetweenCustomersStandsStillWhilePaused) {
    Level level;
    level.chooseFreePlay();
    level.open();
    while (level.customerCount() == 0) level.tw.frame();
    level.playUntil(5);
    level.tw.key(host::Key::P);
    level.tw.frames(1000);
    level.tw.key(host::Key::P);
    level.playUntil(12.9);
    EXPECT_EQ(level.customerCount(), 1);
    level.playUntil(13.2);
    EXPECT_EQ(level.customerCount(), 2);
}

TEST(PauseMenu, ResumeRestoresTheTimeScaleInForceBeforeThePause) {
    Level level;
    level.open();
    level.tw.frame();
    level.tw->time().setTimeScale(0.5f);
    level.tw.key(host::Key::P);
    expectPaused(level);
    EXPECT_EQ(level.pauseManager().savedTimeScale, 0.5f);
    level.tw.key(host::Key::P);
    expectRunning(level, 0.5f);
}

TEST(PauseMenu, PKeyGoingDownAndEscapeGoingUpToggle) {
    struct Case {
        const char* name;
        host::Key key;
        bool onDown;  // toggles in the frame the key goes down, else in the frame it goes up
    };
    for (const Case& c : {Case{"P", host::Key::P, true}, Case{"Escape", host::Key::Escape, false}}) {
        SCOPED_TRACE(c.name);
        Level level;
        level.open();
        level.tw.frame();
        host::InputState down;
        down.keyDown[int(c.key)] = true;
        level.tw->setInput(down);
        level.tw->step();
        EXPECT_EQ(PauseManager::isPaused, c.onDown);
        host::InputState up;
        up.keyUp[int(c.key)] = true;
        level.tw->setInput(up);
        level.tw->step();
        expectPaused(level);
        level.tw.key(c.key);
        expectRunning(level, 1.0f);
    }
}

TEST(PauseMenu, AfterTheLevelEndsNeitherTheButtonNorTheKeysPause) {
    Level level;
    loseCareerLevel(level);
    level.tw.tapOn("PauseBtn");
    expectRunning(level, 1.0f);
    level.tw.key(host::Key::Escape);
    expectRunning(level, 1.0f);
    level.tw.key(host::Key::P);
    expectRunning(level, 1.0f);
}

TEST(PauseMenu, RestartAndMenuButtonsResumeBeforeLeaving) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case& c : {Case{"PausePanel/Btn-Restart", "Game"}, Case{"PausePanel/Btn-Menu", "Menu"}}) {
        SCOPED_TRACE(c.button);
        Level level;
        level.open();
        level.tw.frame();
        long before = level.tw.object("GameController").id();
        level.tw->time().setTimeScale(0.75f);
        level.tw.tapOn("PauseBtn");
        host::LogCapture logs;
        level.tw.tapOn(c.button);
        EXPECT_TRUE(logs.contains("Unpause"));
        EXPECT_EQ(level.tw->activeSceneName(), c.scene);
        EXPECT_EQ(level.tw->listenerVolume(), 1.0f);
        if (std::string(c.scene) == "Game") {
            EXPECT_NE(level.tw.object("GameController").id(), before);
            EXPECT_EQ(level.tw->time().timeScale(), 1.0f);  // the new level starts at full speed
        } else {
            EXPECT_EQ(level.tw->find("GameController"), nullptr);
            EXPECT_EQ(level.tw->time().timeScale(), 0.75f);  // what was in force before the pause
        }
    }
}

TEST(PauseMenu, RKeyWhilePausedReloadsTheLevelAtFullSpeedWithSound) {
    Level level;
    level.chooseFreePlay();
    level.open();
    level.playUntil(1);
    long before = level.tw.object("GameController").id();
    level.tw.tapOn("PauseBtn");
    level.tw.key(host::Key::R);
    EXPECT_EQ(level.tw->activeSceneName(), "Game");
    EXPECT_NE(level.tw.object("GameController").id(), before);
    expectRunning(level, 1.0f);
    EXPECT_LT(level.sinceLoad(), 0.1);
}

TEST(PauseMenu, EndPanelButtonsLeadToTheirScenes) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case& c : {Case{"EndPanel/End-Restart", "Game"}, Case{"EndPanel/End-Next", "LevelSelection"},
                          Case{"EndPanel/End-Menu", "Menu"}}) {
        SCOPED_TRACE(c.button);
        Level level;
        level.chooseCareer({.id = 2, .seconds = 60, .goal = 0});  // won in the first frame
        level.open();
        level.tw.frame();
        ASSERT_TRUE(level.shown("EndPanel/End-Next"));
        long before = level.tw.object("GameController").id();
        level.tw.tapOn(c.button);
        EXPECT_EQ(level.tw->activeSceneName(), c.scene);
        if (std::string(c.scene) == "Game")
            EXPECT_NE(level.tw.object("GameController").id(), before);
        else
            EXPECT_EQ(level.tw->find("GameController"), nullptr);
    }
}

// Once the level has ended the keys do nothing: no pause panel stacks on the end panel, and a
// tap on the end panel's buttons reaches them, leading on with time and sound running.
TEST(PauseMenu, AfterTheEndThePauseKeysDoNothing) {
    for (const char* button : {"EndPanel/End-Next", "EndPanel/End-Menu"}) {
        SCOPED_TRACE(button);
        Level level;
        level.chooseCareer({.id = 2, .seconds = 60, .goal = 0});  // won in the first frame
        level.open();
        level.tw.frame();
        ASSERT_TRUE(MainGameController::gameIsFinished);
        host::LogCapture logs;
        level.tw.key(host::Key::P);
        level.tw.key(host::Key::Escape);
        EXPECT_FALSE(logs.contains("Game in Paused..."));
        expectRunning(level, 1.0f);
        level.tw.tapOn(button);
        EXPECT_EQ(level.tw->find("GameController"), nullptr);
        EXPECT_EQ(level.tw->time().timeScale(), 1.0f);
        EXPECT_EQ(level.tw->listenerVolume(), 1.0f);
    }
}

TEST(PauseMenu, TapsElsewhereDoNothing) {
    Level level;
    level.open();
    level.tw.frame();
    level.tw.press(level.tw.screenPointOfWorld({0, 2.5f, 0}));  // empty floor: nothing is hit
    level.tw.release();
    level.tw.tapOn("HUD/TimeText");  // no collider
    level.tw.press(level.tw.screenPointOf("PauseBtn"));  // a press alone is not a tap
    expectRunning(level, 1.0f);
    level.tw.release();
    expectPaused(level);
}

TEST(PauseMenu, PausingAsksForTheBannerAndResumingOrLeavingTakesItDown) {
    Level level;
    level.open();
    level.tw.frame();
    auto& ads = PlatformComponent::Instance(level.tw.world());
    host::LogCapture logs;
    level.tw.key(host::Key::P);
    EXPECT_EQ(ads.TestPlaceId, "Banner");
    EXPECT_EQ(logs.count("关闭banner"), 0);
    level.tw.key(host::Key::P);
    EXPECT_EQ(logs.count("关闭banner"), 1);

    level.tw->loadScene("LevelSelection");  // leaving in any way
    level.tw.frame();
    EXPECT_EQ(logs.count("关闭banner"), 2);
}

TEST(PauseMenu, MenuButtonAsksForAnInterstitialOnTheWayOut) {
    Level level;
    level.open();
    level.tw.frame();
    level.tw.tapOn("PauseBtn");
    level.tw.tapOn("PausePanel/Btn-Menu");
    EXPECT_EQ(level.tw->activeSceneName(), "Menu");
    EXPECT_EQ(PlatformComponent::Instance(level.tw.world()).TestPlaceId, "Interstitial");
}

// --- volumes and game speed on the settings panel over the pause panel ---------------------------

namespace {
// A free-play level, paused, with the settings panel open over the pause panel (the volumes
// moved from the pause panel to the settings panel).
void openSettingsWhilePaused(Level& level) {
    level.chooseFreePlay();
    level.open();
    level.tw.frame();
    level.tw.tapOn("PauseBtn");
    level.tw.tapOn("PausePanel/Btn-Settings");
}
}  // namespace

TEST(PauseMenu, TheVolumeButtonsStepTheirVolumeWhilePausedAndTheLevelKeepsThem) {
    Level level;
    openSettingsWhilePaused(level);
    EXPECT_EQ(level.text("SettingsPanel/Panel/Btn-Music/Label"), "Music 100%");
    level.tw.tapOn("SettingsPanel/Panel/Btn-Music");
    level.tw.tapOn("SettingsPanel/Panel/Btn-Sound");
    level.tw.tapOn("SettingsPanel/Panel/Btn-Sound");
    expectPaused(level);  // still paused and muted: the choice shows once the game runs
    EXPECT_EQ(level.text("SettingsPanel/Panel/Btn-Music/Label"), "Music 50%");
    EXPECT_EQ(level.text("SettingsPanel/Panel/Btn-Sound/Label"), "Sound 0%");
    EXPECT_EQ(level.tw.settings().getInt(settings_keys::MusicVolume), 50);

    level.tw.tapOn("SettingsPanel/Panel/Btn-Close");
    level.tw.tapOn("PausePanel/Btn-Resume");
    expectRunning(level, 1.0f);
    EXPECT_FLOAT_EQ(level.tw->audio().musicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(level.tw->audio().soundVolume(), 0);

    level.tw->audio().setMusicVolume(1);  // as if another run had left the engine at full volume
    level.open();                         // the next level reads the stored choice
    EXPECT_FLOAT_EQ(level.tw->audio().musicVolume(), 0.5f);
    level.tw.frame();
    level.tw.tapOn("PauseBtn");
    level.tw.tapOn("PausePanel/Btn-Settings");
    EXPECT_EQ(level.text("SettingsPanel/Panel/Btn-Sound/Label"), "Sound 0%");
}

// While the settings panel is open over the pause panel, the back key closes the settings panel
// only, and the pause key does nothing: the level stays paused until the player resumes it. A
// speed chosen meanwhile is the level's time scale from the resume on, and the next pause and
// resume keep it.
TEST(PauseMenu, TheSettingsPanelTakesTheBackKeyAndItsSpeedHoldsFromTheResume) {
    Level level;
    openSettingsWhilePaused(level);
    ASSERT_TRUE(level.shown("SettingsPanel/Panel"));
    level.tw.tapOn("SettingsPanel/Panel/Btn-Speed");  // 100 -> 75 %
    level.tw.key(host::Key::P);
    expectPaused(level);
    level.tw.key(host::Key::Escape);
    EXPECT_FALSE(level.shown("SettingsPanel/Panel"));
    expectPaused(level);
    level.tw.key(host::Key::Escape);  // now the pause panel's: resume
    expectRunning(level, 0.75f);
    level.tw.key(host::Key::P);
    level.tw.key(host::Key::P);
    expectRunning(level, 0.75f);
}

// Sent to the background (the page hidden or frozen, the phone turned upright, the window
// minimised), a running level pauses as by its pause button: the player comes back to the
// pause panel. An already paused level stays paused, and an ended one keeps its end panel.
TEST(PauseMenu, GoingToTheBackgroundPausesARunningLevelOnly) {
    host::InputState away;
    away.suspended = true;
    {
        Level level;
        level.open();
        level.tw.frame();
        level.tw->setInput(away);
        level.tw->step();
        expectPaused(level);
        level.tw->setInput(away);  // hidden again before the player came back: still paused
        level.tw->step();
        expectPaused(level);
        level.tw.tapOn("PausePanel/Btn-Resume");
        expectRunning(level, 1.0f);
    }
    {
        Level level;
        loseCareerLevel(level);
        level.tw->setInput(away);
        level.tw->step();
        expectRunning(level, 1.0f);
        EXPECT_TRUE(level.shown("EndPanel"));
    }
}
