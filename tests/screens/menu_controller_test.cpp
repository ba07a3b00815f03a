#include "screens/menu_controller.h"

#include <gtest/gtest.h>

#include "common/player_preferences.h"
#include "common/settings_keys.h"
#include "screens_world.h"

using screens_test::ScreensWorld;

TEST(MenuController, FreshInstallShowsNoCoinsAndRunsAtFullSpeed) {
    ScreensWorld w;
    w->time().setTimeScale(0);  // as a paused level leaves it
    w.loadScene("Menu");
    EXPECT_EQ(w.text("PlayerMoney/Amount"), "0");
    EXPECT_EQ(w->time().timeScale(), 1);
}

TEST(MenuController, ShowsTheStoredBalance) {
    ScreensWorld w;
    w.settings().setInt(settings_keys::PlayerMoney, 1234);
    w.loadScene("Menu");
    EXPECT_EQ(w.text("PlayerMoney/Amount"), "1234");
}

TEST(MenuController, MovesTheBalanceOnlyForTheTwoOldReleases) {
    struct Case {
        const char* version;
        host::Vec3 expected;
    };
    for (Case c : {Case{"1.0.1", {6, 4, -0.2438908f}}, Case{"1.0.2", {6, 4, -0.2438908f}},
                   Case{"1.0.3", {5, 3, 0}}, Case{"2.0", {5, 3, 0}}}) {
        SCOPED_TRACE(c.version);
        ScreensWorld w({.app = {c.version, "Test Device"}});
        w.loadScene("Menu");
        EXPECT_EQ(w.object("PlayerMoney").position(), c.expected);
    }
}

// Each button stores its mode (if any) at the tap, then leaves one second later.
TEST(MenuController, ButtonsStoreTheModeBeforeTheirOneSecondWait) {
    struct Case {
        const char* button;
        const char* storedMode;  // null: the stored mode is left as it was
        const char* scene;
    };
    for (Case c : {Case{"Button-01", "FREEPLAY", "Game"}, Case{"Button-02", "CAREER", "LevelSelection"},
                   Case{"Button-03", nullptr, "Shop"}, Case{"Button-04", nullptr, "BuyCoinPack"}}) {
        SCOPED_TRACE(c.button);
        ScreensWorld w;
        // The last level played was of the other mode.
        const char* before = c.storedMode && std::string(c.storedMode) == "CAREER" ? "FREEPLAY" : "CAREER";
        w.settings().setString(settings_keys::GameMode, before);
        w.loadScene("Menu");

        w.tapOn(c.button);
        EXPECT_EQ(w.settings().getString(settings_keys::GameMode), c.storedMode ? c.storedMode : before);
        EXPECT_EQ(w.plays("Menu"), 1);
        w.waitSeconds(0.96);
        EXPECT_EQ(w.scene(), "Menu");
        w.waitSeconds(0.04);
        EXPECT_EQ(w.scene(), c.scene);
    }
}

TEST(MenuController, PressingWithoutLettingGoDoesNothing) {
    ScreensWorld w;
    w.loadScene("Menu");
    w.pressOn("Button-03");
    w.waitSeconds(1.5);
    EXPECT_EQ(w.scene(), "Menu");
    EXPECT_EQ(w.plays("Menu"), 0);
}

TEST(MenuController, TapsOnOtherObjectsOrNothingAreIgnored) {
    ScreensWorld w;
    w.loadScene("Menu");
    w.tapOn("Decoration");
    w.press(w.screenPointOfWorld({-7, 4, 0}));  // empty space
    w.release();
    w.waitSeconds(1.5);
    EXPECT_EQ(w.scene(), "Menu");
    EXPECT_EQ(w.plays("Menu"), 0);
}

TEST(MenuController, TheButtonGrowsAndShrinksBackWithoutTouchingZ) {
    ScreensWorld w;
    w.loadScene("Menu");
    host::Object& button = w.object("Button-03");
    button.setLocalScale({3, 1, 0.5f});
    w.tapOn("Button-03");
    float widest = 0;
    for (int i = 0; i < 15; ++i) {
        w.frame();
        widest = std::max(widest, button.localScale().x);
        EXPECT_EQ(button.localScale().z, 0.5f);
    }
    EXPECT_NEAR(widest, 3.3f, 1e-4);
    EXPECT_NEAR(button.localScale().x, 3.0f, 1e-4);
    EXPECT_NEAR(button.localScale().y, 1.0f, 1e-4);
}

TEST(MenuController, TapsWhileAButtonAnimatesAreIgnored) {
    ScreensWorld w;
    w.loadScene("Menu");
    w.tapOn("Button-03");
    w.tapOn("Button-01");  // two frames later: the first press animation still runs
    EXPECT_FALSE(w.settings().hasKey(settings_keys::GameMode));
    EXPECT_EQ(w.plays("Menu"), 1);
    w.waitSeconds(1);
    EXPECT_EQ(w.scene(), "Shop");
}

// Calmer motion: the pressed button keeps its size (it is dimmed instead: the shipped menu's
// test); taps are held off as long as the pop would take.
TEST(MenuController, WithCalmerMotionAPressedButtonKeepsItsSizeAndHoldsOffTapsAsLong) {
    ScreensWorld w;
    w.loadScene("Menu");
    host::Object& button = w.object("Button-03");
    const host::Vec3 size = button.localScale();
    player_preferences::calmMotion = true;
    w.tapOn("Button-03");
    EXPECT_EQ(button.localScale(), size);
    w.tapOn("Button-01");  // still held off
    EXPECT_FALSE(w.settings().hasKey(settings_keys::GameMode));
    w.waitSeconds(0.3);
    w.tapOn("Button-01");  // taken once the pop's time is over
    player_preferences::calmMotion = false;
    EXPECT_EQ(w.settings().getString(settings_keys::GameMode), "FREEPLAY");
    EXPECT_EQ(button.localScale(), size);
}

// Once the press animation has ended, the rest of the wait accepts taps again; the first wait
// still ends first and its scene load ends the second task.
TEST(MenuController, ASecondTapAfterTheAnimationIsHandledButTheFirstWaitWins) {
    ScreensWorld w;
    w.loadScene("Menu");
    w.tapOn("Button-03");
    w.waitSeconds(0.3);
    w.tapOn("Button-01");
    EXPECT_EQ(w.settings().getString(settings_keys::GameMode), "FREEPLAY");
    EXPECT_EQ(w.plays("Menu"), 2);
    w.waitSeconds(0.7);
    EXPECT_EQ(w.scene(), "Shop");
    w.waitSeconds(1);
    EXPECT_EQ(w.scene(), "Shop");
}

TEST(MenuController, ATouchEndingOnAButtonTapsItLikeTheMouse) {
    ScreensWorld w;
    w.loadScene("Menu");
    host::Vec2 at = w.screenPointOf("Button-04");
    host::InputState began;
    began.touches = {{host::TouchPhase::Began, at}};
    w->setInput(began);
    w->step();
    host::InputState ended;
    ended.touches = {{host::TouchPhase::Ended, at}};
    w->setInput(ended);
    w->step();
    EXPECT_EQ(w.plays("Menu"), 1);
    w.waitSeconds(1);
    EXPECT_EQ(w.scene(), "BuyCoinPack");
}

// --- the player's choices ------------------------------------------------------------------------

// The choices sit on the settings panel, opened by the menu's settings button (they were the
// menu's own buttons before): the rows' paths lead through it.
namespace {
const std::string kRows = "SettingsPanel/Panel/";
void openSettings(ScreensWorld& w) {
    w.tapOn("Btn-Settings");
    w.waitSeconds(0.3);  // past the tap sound, which is not restarted while it plays
}
}  // namespace

TEST(MenuController, TheVolumeButtonsStepTheirVolumeAtOnceAndTheMenuStays) {
    ScreensWorld w;
    w.loadScene("Menu");
    openSettings(w);
    EXPECT_EQ(w.text(kRows + "Btn-Music/Label"), "Music 100%");
    EXPECT_EQ(w.text(kRows + "Btn-Sound/Label"), "Sound 100%");

    for (const char* expected : {"Music 50%", "Music 0%", "Music 100%"}) {
        w.tapOn(kRows + "Btn-Music");
        EXPECT_EQ(w.text(kRows + "Btn-Music/Label"), expected);
        w.waitSeconds(0.3);  // past the tap sound
    }
    w.tapOn(kRows + "Btn-Sound");
    EXPECT_EQ(w.text(kRows + "Btn-Sound/Label"), "Sound 50%");
    EXPECT_EQ(w.settings().getInt(settings_keys::SoundVolume), 50);
    EXPECT_FLOAT_EQ(w->audio().soundVolume(), 0.5f);
    EXPECT_FLOAT_EQ(w->audio().musicVolume(), 1);
    EXPECT_EQ(w.plays("SettingsPanel"), 5) << "each tap sounds, the one that opened the panel too";
    w.waitSeconds(1.5);
    EXPECT_EQ(w.scene(), "Menu");
}

TEST(MenuController, OpeningTheMenuHandsTheStoredChoicesToTheEngine) {
    ScreensWorld w;
    w.settings().setInt(settings_keys::MusicVolume, 0);
    w.settings().setInt(settings_keys::SoundVolume, 50);
    w.settings().setString(settings_keys::Language, "zh");
    w.loadScene("Menu");
    EXPECT_FLOAT_EQ(w->audio().musicVolume(), 0);
    EXPECT_FLOAT_EQ(w->audio().soundVolume(), 0.5f);
    openSettings(w);
    EXPECT_EQ(w.text(kRows + "Btn-Music/Label"), "音乐 0%");
    EXPECT_EQ(w.text(kRows + "Btn-Language/Label"), "中文") << "a keyed text loaded before the choice was applied follows it";
}

TEST(MenuController, TheLanguageButtonSwitchesEveryTextOfTheMenuAndIsKept) {
    ScreensWorld w;
    w.loadScene("Menu");
    openSettings(w);
    EXPECT_EQ(w.text(kRows + "Btn-Language/Label"), "English");
    w.tapOn(kRows + "Btn-Language");
    EXPECT_EQ(w.settings().getString(settings_keys::Language), "zh");
    EXPECT_EQ(w.text(kRows + "Btn-Language/Label"), "中文");
    EXPECT_EQ(w.text(kRows + "Btn-Music/Label"), "音乐 100%") << "the open panel redraws in the new language at once";
    EXPECT_EQ(w.scene(), "Menu");

    w.loadScene("Menu");  // back from another screen
    openSettings(w);
    EXPECT_EQ(w.text(kRows + "Btn-Sound/Label"), "音效 100%");
    w.tapOn(kRows + "Btn-Language");
    EXPECT_EQ(w.text(kRows + "Btn-Language/Label"), "English");
    EXPECT_EQ(w.settings().getString(settings_keys::Language), "en");
}
