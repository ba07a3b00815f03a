#include "common/player_preferences.h"

#include <gtest/gtest.h>

#include "common/settings_keys.h"
#include "common/text_keys.h"
#include "testkit/test_world.h"

using World = testkit::TestWorld;  // no scene needed: the store, the mixer levels and the table
namespace prefs = player_preferences;

TEST(PlayerPreferences, EachTapStepsAVolumeDownAndRoundAndTheMixerFollows) {
    World w;
    EXPECT_EQ(prefs::musicPercent(w.world()), 100) << "a fresh install plays at full volume";
    EXPECT_EQ(prefs::musicLabel(w.world()), "Music 100%");
    const int expected[] = {50, 0, 100, 50};
    for (int percent : expected) {
        prefs::nextMusicVolume(w.world());
        EXPECT_EQ(w.settings().getInt(settings_keys::MusicVolume), percent);
        EXPECT_FLOAT_EQ(w->audio().musicVolume(), float(percent) / 100);
    }
    EXPECT_FLOAT_EQ(w->audio().soundVolume(), 1) << "the sound volume is its own";
    prefs::nextSoundVolume(w.world());
    EXPECT_FLOAT_EQ(w->audio().soundVolume(), 0.5f);
    EXPECT_EQ(prefs::soundLabel(w.world()), "Sound 50%");
}

TEST(PlayerPreferences, AStoredVolumeOutOfRangeReadsAsTheNearestOne) {
    World w;
    w.settings().setInt(settings_keys::MusicVolume, 250);
    w.settings().setInt(settings_keys::SoundVolume, -3);
    prefs::apply(w.world());
    EXPECT_FLOAT_EQ(w->audio().musicVolume(), 1);
    EXPECT_FLOAT_EQ(w->audio().soundVolume(), 0);
    prefs::nextSoundVolume(w.world());
    EXPECT_EQ(w.settings().getInt(settings_keys::SoundVolume), 100);
}

TEST(PlayerPreferences, TheLanguageButtonGoesThroughTheTableAndTheStoredChoiceBeatsTheSystem) {
    World w;
    w->strings().setLanguage("zh");  // as a Chinese system would start the game
    EXPECT_EQ(prefs::language(w.world()), "zh");
    EXPECT_EQ(prefs::musicLabel(w.world()), "音乐 100%");

    prefs::nextLanguage(w.world());
    EXPECT_EQ(w.settings().getString(settings_keys::Language), "en");
    EXPECT_EQ(w->strings().language(), "en");

    w->strings().setLanguage("zh");  // the next start on the same system
    prefs::apply(w.world());
    EXPECT_EQ(w->strings().language(), "en") << "the player's choice is kept";
    prefs::nextLanguage(w.world());
    EXPECT_EQ(w->strings().language(), "zh");
}

TEST(TextKeys, EveryTextTheCodeShowsIsInTheShippedTableInEveryLanguage) {
    World w;  // loads content/strings.json, which refuses an entry missing a language
    for (std::string_view key : text_keys::all) EXPECT_TRUE(w->strings().has(key)) << key;
}
