/*
 * Opens the level selection scene in a simulated world, taps it as a player would, and checks what
 * it shows, what it stores and which scene follows. Stored progress and seeded settings are
 * written before the scene loads, because the map and its buttons read them while setting
 * themselves up. The tests then step simulated time and compare components, labels, settings,
 * sound counts and the scene name with fixed numbers. Opening the scene again in the same world
 * keeps its settings, which is how the effect of a changed language or of an earlier choice is
 * tested.
 */
#include "screens/career_map_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "common/settings_keys.h"
#include "screens/career_level_setup.h"
#include "screens/heart_beat_animation_effect.h"
#include "screens_world.h"

using screens_test::ScreensWorld;

namespace {

// The fixture's pages hold levels 1, 2, 3, 8 | 9, 16 | 17, 24.
std::string levelPath(int id) {
    // The upper bounds are inclusive: 8 still gives Pages/Page-1/Level-8, while 9 gives
    // Pages/Page-2/Level-9. An id the fixture lacks, such as 4, still yields a path, but one with
    // no object behind it.
    int page = id <= 8 ? 1 : id <= 16 ? 2 : 3;
    return "Pages/Page-" + std::to_string(page) + "/Level-" + std::to_string(id);
}

// A dot on this fixture reaches the test helpers, such as tapOn and waitSeconds; the arrow reaches
// the simulated world beneath, such as its screen and language.
struct CareerMap : ScreensWorld {
    // progress < 0: nothing stored, as on a fresh install.
    explicit CareerMap(int progress = -1, const std::function<void(host::SettingsStore&)>& seed = {}) {
        // A negative progress is skipped here, so a test that needs a negative number in the store
        // has to write it through seed. Seed runs after this line and can also replace the value
        // written here.
        if (progress >= 0) settings().setInt(settings_keys::UserLevelAdvance, progress);
        if (seed) seed(settings());
        open();
    }
    // May be called again on a live world. The settings stay, while the scene and its components
    // are built anew.
    void open() {
        loadScene("LevelSelection");
        frame();  // the buttons set themselves up before the first frame
    }
    CareerMapManager& map() { return component<CareerMapManager>("CareerMap"); }
    CareerLevelSetup& level(int id) { return component<CareerLevelSetup>(levelPath(id)); }
    HeartBeatAnimationEffect& pulse(int id) { return component<HeartBeatAnimationEffect>(levelPath(id)); }
    // Pages lie 20 units apart, so the carrier rests at -20 times (page - 1): 0, -20 and -40.
    float carrierX() { return object("Pages").position().x; }
    void tapLevel(int id) { tapOn(levelPath(id)); }
    // Index into starMats of the rating a level button shows.
    int stars(int id) {
        // The first entry equal to the shown material gives the rating. A locked level shows a
        // dimmed copy that equals no entry, so it yields -1 rather than 0.
        CareerLevelSetup& l = level(id);
        for (std::size_t i = 0; i < l.starMats.size(); ++i)
            if (l.levelStarsGo->sharedMaterial() == l.starMats[i]) return int(i);
        return -1;
    }
    // The fallback is -1 so that an expected 0 proves the key was written, not merely absent.
    int stored(std::string_view key) { return settings().getInt(key, -1); }
};

}  // namespace

// --- the start page ----------------------------------------------------------------------------

TEST(CareerMap, StartsOnThePageOfTheNextLevelToPlay) {
    // The next level is progress + 1. Progress 7 leads to level 8 on page 1, and 8 to level 9 on
    // page 2. At 24 no level is left to play, so the map opens on page 1 again.
    struct Case {
        int progress, page;
        float carrierX;
    };
    for (Case c : {Case{-1, 1, 0}, Case{0, 1, 0}, Case{7, 1, 0}, Case{8, 2, -20}, Case{15, 2, -20},
                   Case{16, 3, -40}, Case{23, 3, -40}, Case{24, 1, 0}, Case{30, 1, 0}}) {
        SCOPED_TRACE("progress " + std::to_string(c.progress));
        CareerMap w(c.progress);
        // The index already names the target page right after opening, before the carrier has
        // arrived there.
        EXPECT_EQ(w.map().currentHolderIndex, c.page);
        w.waitSeconds(0.1);  // the start slide takes 0.1 s
        EXPECT_NEAR(w.carrierX(), c.carrierX, 1e-4);
        w.frames(2);  // the slide notices its end in the frame after its last step
        EXPECT_NEAR(w.map().masterHolderX, c.carrierX, 1e-4);
        EXPECT_TRUE(w.map().canTap);
    }
}

TEST(CareerMap, KeepsTheScreenAwake) {
    CareerMap w;
    EXPECT_EQ(w->screen().sleepTimeout, host::Screen::Sleep::NeverSleep);
}

// --- lock state, pulse and stars -----------------------------------------------------------------

TEST(CareerMap, FreshInstallUnlocksOnlyTheFirstLevelAndPulsesIt) {
    CareerMap w;
    // This member is static and outlasts a single world, so each opening of the map has to set it
    // again. With nothing stored it must read 0.
    EXPECT_EQ(CareerMapManager::userLevelAdvance, 0);
    EXPECT_EQ(w.text(levelPath(1) + "/Label"), "1");
    EXPECT_TRUE(w.component<host::Collider>(levelPath(1)).enabled);
    EXPECT_EQ(w.component<host::Renderer>(levelPath(1)).sharedMaterial()->color, (host::Color{1, 1, 1, 1}));
    EXPECT_TRUE(w.pulse(1).enabled());
    EXPECT_EQ(w.stars(1), 0);
    for (int id : {2, 3, 8, 9, 16, 17, 24}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(w.text(levelPath(id) + "/Label"), "Locked");
        // The disabled collider is what keeps a locked button from catching a tap.
        EXPECT_FALSE(w.component<host::Collider>(levelPath(id)).enabled);
        EXPECT_EQ(w.component<host::Renderer>(levelPath(id)).sharedMaterial()->color, (host::Color{1, 1, 1, 0.5f}));
        EXPECT_FALSE(w.pulse(id).enabled());
        // The stars show a half-transparent copy of the no-star material; the asset stays as it is.
        const CareerLevelSetup& level = w.level(id);
        EXPECT_EQ(level.levelStarsGo->sharedMaterial()->mainTexture, level.starMats[0]->mainTexture);
        EXPECT_EQ(level.levelStarsGo->sharedMaterial()->color, (host::Color{1, 1, 1, 0.5f}));
        EXPECT_EQ(level.starMats[0]->color, (host::Color{1, 1, 1, 1}));
    }
}

// Progress at the int limit opens every level and pulses none (the next level would lie past
// the limit); a negative one, which no build writes, reads as none won, with a warning.
TEST(CareerMap, StoredProgressAtTheIntLimitOrBelowZeroIsHeldToWhatTheMapCanUse) {
    {
        CareerMap w(std::numeric_limits<std::int32_t>::max());
        for (int id : {1, 2, 3, 8, 9, 16, 17, 24}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(w.text(levelPath(id) + "/Label"), std::to_string(id));
            EXPECT_FALSE(w.pulse(id).enabled());
        }
    }
    // Capturing has to begin before the world is built, since the warning is logged while the
    // scene opens.
    host::LogCapture logs;
    CareerMap w(-1, [](host::SettingsStore& s) { s.setInt(settings_keys::UserLevelAdvance, -5); });
    EXPECT_EQ(CareerMapManager::userLevelAdvance, 0);
    EXPECT_EQ(w.text(levelPath(1) + "/Label"), "1");
    EXPECT_TRUE(w.pulse(1).enabled());
    EXPECT_EQ(w.text(levelPath(2) + "/Label"), "Locked");
    EXPECT_TRUE(logs.contains("settings key 'userLevelAdvance' holds -5, outside 0 to 2147483647 (career levels won); using 0"));
}

TEST(CareerMap, ALockedLevelReadsLockedInEnglishAndKeepsItsChineseLabelInChinese) {
    CareerMap w;
    w->setLanguage("zh");
    // The constructor already opened the scene in the default language; opening it again lets the
    // buttons choose their labels under the new one.
    w.open();
    EXPECT_EQ(w.text(levelPath(2) + "/Label"), "未解锁");
    EXPECT_EQ(w.text(levelPath(1) + "/Label"), "1");
    w->setLanguage("en");
    w.open();
    EXPECT_EQ(w.text(levelPath(2) + "/Label"), "Locked");
}

TEST(CareerMap, ProgressUnlocksUpToTheNextLevelAndOnlyThatOnePulses) {
    // With progress 2 the levels up to 3 are open. The next one the fixture holds is 8, so that
    // one stands for the locked side.
    CareerMap w(2);
    for (int id : {1, 2, 3}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(w.text(levelPath(id) + "/Label"), std::to_string(id));
        EXPECT_TRUE(w.component<host::Collider>(levelPath(id)).enabled);
    }
    EXPECT_EQ(w.text(levelPath(8) + "/Label"), "Locked");
    EXPECT_FALSE(w.pulse(1).enabled());
    EXPECT_FALSE(w.pulse(2).enabled());
    EXPECT_TRUE(w.pulse(3).enabled());

    float widest = 0;
    // The scale swings up and down, so the peak is gathered over 30 frames instead of being read
    // at one fixed moment.
    for (int i = 0; i < 30; ++i) {
        w.frame();
        widest = std::max(widest, w.object(levelPath(3)).localScale().x);
    }
    EXPECT_NEAR(widest, 2.2f, 1e-4);                       // 1.1 times its rest scale of 2
    EXPECT_EQ(w.object(levelPath(2)).localScale().x, 2);  // switched off: stands still
}

TEST(CareerMap, StarsFollowTheSecondsLeftAtTheLastWin) {
    struct Case {
        float storedTime;  // of level 1, which lasts 300 s; negative: never won
        int stars;
    };
    // Stars depend on 300 minus the stored time. A difference of 0 or less gives none, 1 to 30
    // gives one, 31 to 60 two, and 61 or more three. So 270 (30) and 269 (31) sit on either side
    // of a limit.
    for (Case c : {Case{-1, 0}, Case{310, 0}, Case{300, 0}, Case{299, 1}, Case{270, 1}, Case{269, 2},
                   Case{240, 2}, Case{239, 3}, Case{12, 3}}) {
        SCOPED_TRACE("stored time " + std::to_string(c.storedTime));
        // Progress 3 keeps level 1 open, so that it shows a real rating material and not the
        // dimmed copy of a locked level.
        CareerMap w(3, [&](host::SettingsStore& s) {
            if (c.storedTime >= 0) s.setFloat(settings_keys::levelTime(1), c.storedTime);
        });
        EXPECT_EQ(w.stars(1), c.stars);
        // A level never won counts as 300, which makes the difference 0. The value is not held at
        // zero: a stored 310 gives -10.
        EXPECT_FLOAT_EQ(w.level(1).timeDifference, 300 - (c.storedTime >= 0 ? c.storedTime : 300));
    }
}

// A level last won at a slower game speed carries its percent beside the stars, which are earned
// as usual; full speed, never won, or a number that is no speed: no mark.
TEST(CareerMap, ALevelWonSlowerIsMarkedBesideItsStars) {
    struct Case {
        int storedSpeed;  // of level 1; negative: nothing stored
        const char* mark;
    };
    for (Case c : {Case{-1, ""}, Case{100, ""}, Case{75, "75%"}, Case{50, "50%"}, Case{80, ""}, Case{0, ""}}) {
        SCOPED_TRACE("stored speed " + std::to_string(c.storedSpeed));
        CareerMap w(3, [&](host::SettingsStore& s) {
            // A stored 12 leaves a difference of 288, well into three stars, so any influence of
            // the speed on the rating would show.
            s.setFloat(settings_keys::levelTime(1), 12);
            if (c.storedSpeed >= 0) s.setInt(settings_keys::levelSpeed(1), c.storedSpeed);
        });
        EXPECT_EQ(w.level(1).speedMark->text, c.mark);
        EXPECT_EQ(w.stars(1), 3);
    }
    // A locked level shows its lock and nothing else, even with a mark in the store.
    CareerMap locked(3, [](host::SettingsStore& s) { s.setInt(settings_keys::levelSpeed(8), 50); });
    // Progress 3 opens levels up to 4, so level 8 is locked although a valid speed of 50 is stored
    // for it.
    EXPECT_EQ(locked.level(8).speedMark->text, "");
}

// --- choosing a level ------------------------------------------------------------------------------

TEST(CareerMap, ChoosingALevelHandsItsTableToTheLevelScene) {
    CareerMap w(1);
    w.tapLevel(2);
    EXPECT_EQ(w.settings().getString(settings_keys::GameMode), "CAREER");
    // The settings are read right after the tap: they are written at once, not when the level
    // scene loads.
    EXPECT_EQ(w.stored(settings_keys::CareerLevelID), 2);
    EXPECT_EQ(w.stored(settings_keys::CareerPrize), 200);
    EXPECT_EQ(w.stored(settings_keys::CareerGoalBallance), 1200);
    EXPECT_EQ(w.stored(settings_keys::CareerAvailableTime), 300);
    EXPECT_EQ(w.stored(settings_keys::AvailableProducts), 5);
    // Keys count from 0 and products from 1, so key 0 holds product 1 and key 4 holds product 5.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.stored(settings_keys::careerProduct(i)), i + 1);
    EXPECT_EQ(w.stored(settings_keys::CanUseCandy), 1);
    EXPECT_EQ(w.plays("CareerMap"), 1);

    // The two waits bracket the delay: the scene is still the map after 0.22 s and has changed by
    // 0.26 s.
    w.waitSeconds(0.22);
    EXPECT_EQ(w.scene(), "LevelSelection");
    w.waitSeconds(0.04);
    EXPECT_EQ(w.scene(), "Game");
}

// The level scene tells what is new on the chosen level from what the levels before it offered.
TEST(CareerMap, ChoosingALevelHandsOverWhatTheLevelsBeforeItOffered) {
    CareerMap w(1);
    w.tapLevel(2);  // level 1 has products 1 and 2, no candy
    EXPECT_EQ(w.stored(settings_keys::CareerEarlierLevels), 1);
    EXPECT_EQ(w.stored(settings_keys::CareerEarlierProducts), 2);
    EXPECT_EQ(w.stored(settings_keys::careerEarlierProduct(0)), 1);
    EXPECT_EQ(w.stored(settings_keys::careerEarlierProduct(1)), 2);
    EXPECT_EQ(w.stored(settings_keys::CareerEarlierCandy), 0);
    // Lets the first choice run its course before the map is opened again. The reopened map then
    // accepts a tap, which the old one would have ignored after a choice.
    w.waitSeconds(0.3);
    w.open();
    w.tapLevel(1);  // nothing before the first level
    EXPECT_EQ(w.stored(settings_keys::CareerEarlierLevels), 0);
    EXPECT_EQ(w.stored(settings_keys::CareerEarlierProducts), 0);
}

TEST(CareerMap, ProductKeysOfAnEarlierLongerChoiceStayStored) {
    CareerMap w(1);
    w.tapLevel(2);  // five products
    w.waitSeconds(0.3);
    ASSERT_EQ(w.scene(), "Game");
    w.open();
    w.tapLevel(1);  // two products, no candy
    EXPECT_EQ(w.stored(settings_keys::AvailableProducts), 2);
    EXPECT_EQ(w.stored(settings_keys::careerProduct(0)), 1);
    EXPECT_EQ(w.stored(settings_keys::careerProduct(1)), 2);
    // Keys 2 to 4 still hold 3, 4 and 5 from level 2, though level 1 has two products. Whoever
    // reads the list must stop at the stored count and not go on until a key is missing.
    for (int i = 2; i < 5; ++i) EXPECT_EQ(w.stored(settings_keys::careerProduct(i)), i + 1);
    EXPECT_EQ(w.stored(settings_keys::CanUseCandy), 0);
}

TEST(CareerMap, ALevelWithNoProductListWritesACountOfZeroAndNoProductKey) {
    CareerMap w(2);
    w.tapLevel(3);
    EXPECT_EQ(w.stored(settings_keys::AvailableProducts), 0);
    EXPECT_FALSE(w.settings().hasKey(settings_keys::careerProduct(0)));
}

TEST(CareerMap, ALockedLevelLetsTheTapThrough) {
    CareerMap w;
    w.tapLevel(2);
    // Waits well past the 0.26 s within which a real choice changes scene, so a level started by
    // mistake would be noticed.
    w.waitSeconds(0.5);
    EXPECT_FALSE(w.settings().hasKey(settings_keys::CareerLevelID));
    EXPECT_EQ(w.plays("CareerMap"), 0);
    EXPECT_EQ(w.scene(), "LevelSelection");
}

TEST(CareerMap, AfterALevelIsChosenNoOtherTapIsHandled) {
    CareerMap w(3);
    w.tapLevel(1);
    // Both further taps come before the chosen level's scene change, while the map is still
    // showing.
    w.tapOn("ArrowNext");
    w.tapLevel(2);
    EXPECT_EQ(w.map().currentHolderIndex, 1);
    EXPECT_EQ(w.stored(settings_keys::CareerLevelID), 1);
    EXPECT_EQ(w.plays("CareerMap"), 1);
}

TEST(CareerMap, LogsTheNameOfWhatWasTapped) {
    CareerMap w;
    // Starts after the world is built, so messages from opening the scene cannot satisfy the
    // check. On page 1 this arrow has nowhere to go, yet its name is still logged.
    host::LogCapture logs;
    w.tapOn("ArrowPrev");
    EXPECT_TRUE(logs.contains("ArrowPrev"));
}

// --- arrows and the back button ------------------------------------------------------------------

TEST(CareerMap, ArrowsSlideTheCarrierByAPageInPointFourSeconds) {
    CareerMap w;
    w.tapOn("ArrowNext");
    // The index changes with the tap itself; the carrier follows over the next 0.4 s.
    EXPECT_EQ(w.map().currentHolderIndex, 2);
    EXPECT_FALSE(w.map().canTap);
    w.waitSeconds(0.2);
    // The wide limits show that the carrier is under way at half time without fixing the easing
    // curve.
    EXPECT_LT(w.carrierX(), -1);
    EXPECT_GT(w.carrierX(), -19);
    // Makes 0.42 s in all, a little more than the slide, because its end is noticed a frame late
    // and canTap returns only then.
    w.waitSeconds(0.22);
    EXPECT_NEAR(w.carrierX(), -20, 1e-4);
    EXPECT_TRUE(w.map().canTap);

    w.tapOn("ArrowNext");
    w.waitSeconds(0.42);
    EXPECT_EQ(w.map().currentHolderIndex, 3);
    EXPECT_NEAR(w.carrierX(), -40, 1e-4);

    w.tapOn("ArrowPrev");
    w.waitSeconds(0.42);
    EXPECT_EQ(w.map().currentHolderIndex, 2);
    EXPECT_NEAR(w.carrierX(), -20, 1e-4);
    EXPECT_EQ(w.plays("CareerMap"), 3);
}

TEST(CareerMap, ArrowsDoNothingAtTheEnds) {
    CareerMap first;
    first.tapOn("ArrowPrev");
    first.waitSeconds(0.5);
    EXPECT_EQ(first.map().currentHolderIndex, 1);
    EXPECT_EQ(first.carrierX(), 0);
    EXPECT_EQ(first.plays("CareerMap"), 0);
    EXPECT_EQ(first.object("ArrowPrev").localScale().x, 1);

    CareerMap last(16);
    // Lets the start slide to page 3 finish, so that the arrow is refused because this is the last
    // page and not because a slide is running.
    last.waitSeconds(0.2);
    last.tapOn("ArrowNext");
    last.waitSeconds(0.5);
    EXPECT_EQ(last.map().currentHolderIndex, 3);
    EXPECT_NEAR(last.carrierX(), -40, 1e-4);
    EXPECT_EQ(last.plays("CareerMap"), 0);
    EXPECT_EQ(last.object("ArrowNext").localScale().x, 1);
}

TEST(CareerMap, TapsDuringASlideAreNotHandledButTheNextOneIs) {
    CareerMap w;
    w.tapOn("ArrowNext");
    w.waitSeconds(0.1);
    w.tapOn("ArrowNext");  // mid-slide
    w.waitSeconds(0.4);
    // By now 0.5 s have passed and the slide is over. Page 2 rather than 3 shows that the tap made
    // mid-slide was dropped, not kept for later.
    EXPECT_EQ(w.map().currentHolderIndex, 2);
    EXPECT_NEAR(w.carrierX(), -20, 1e-4);

    w.tapOn("ArrowNext");  // after the slide
    w.waitSeconds(0.42);
    EXPECT_EQ(w.map().currentHolderIndex, 3);
    EXPECT_NEAR(w.carrierX(), -40, 1e-4);
}

TEST(CareerMap, TheBackButtonLeavesForTheMenuAfterOneSecond) {
    CareerMap w;
    w.tapOn("BackButton");
    EXPECT_EQ(w.plays("CareerMap"), 1);
    // Brackets the delay from below: still the map at 0.96 s, the menu by 1 s.
    w.waitSeconds(0.96);
    EXPECT_EQ(w.scene(), "LevelSelection");
    w.waitSeconds(0.04);
    EXPECT_EQ(w.scene(), "Menu");
}

TEST(CareerMap, AnArrowTappedWhileTheBackButtonWaitsIsHandled) {
    CareerMap w;
    w.tapOn("BackButton");
    w.waitSeconds(0.1);
    w.tapOn("ArrowNext");
    EXPECT_EQ(w.map().currentHolderIndex, 2);
    w.waitSeconds(0.42);
    EXPECT_NEAR(w.carrierX(), -20, 1e-4);
    // Comes to 1.02 s since the back button was tapped, so the slide in between did not put off
    // the move to the menu.
    w.waitSeconds(0.5);
    EXPECT_EQ(w.scene(), "Menu");
}

TEST(CareerMap, ALevelTappedWhileTheBackButtonWaitsStartsFirst) {
    CareerMap w;
    w.tapOn("BackButton");
    w.waitSeconds(0.3);
    w.tapLevel(1);
    EXPECT_EQ(w.stored(settings_keys::CareerLevelID), 1);
    // This is 0.56 s after the back button. The level's shorter delay ends first, before the one
    // second to the menu is up.
    w.waitSeconds(0.26);
    EXPECT_EQ(w.scene(), "Game");
}
