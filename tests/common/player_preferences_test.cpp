/*
 * Checks the player's choices of volume, language, input, speed and motion in a test world. The
 * tests step a choice as its button would, then read it back from the settings store, the label or
 * the live mixer and string table. Others write the store directly and read through the same
 * functions: a volume out of range is clamped to the nearest limit, while an unknown input mode,
 * speed or motion value gives the default and a warning.
 */
#include "common/player_preferences.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "common/settings_keys.h"
#include "common/text_keys.h"
#include "testkit/test_world.h"

using World = testkit::TestWorld;  // no scene needed: the store, the mixer levels and the table
namespace prefs = player_preferences;

TEST(PlayerPreferences, EachTapStepsAVolumeDownAndRoundAndTheMixerFollows) {
    World w;
    EXPECT_EQ(prefs::musicPercent(w.world()), 100) << "a fresh install plays at full volume";
    EXPECT_EQ(prefs::musicLabel(w.world()), "Music 100%");
    // From 100 the volume steps to 50, 0 and round to 100; the fourth tap shows that the round
    // repeats. The store holds percent and the mixer a fraction, so 50 plays as 0.5.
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
    // The step starts from the clamped value: -3 counts as 0, and after 0 comes 100.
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

    // Only the string table is changed here; the store still holds en, which apply has to bring
    // back.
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

// Input, game speed and calmer motion: each a few choices, stepped round by its button.
TEST(PlayChoices, EachButtonStepsRoundItsChoicesAndStoresThem) {
    World w;
    EXPECT_EQ(prefs::inputMode(w.world()), InputMode::Both) << "both by default";
    EXPECT_EQ(prefs::gameSpeedPercent(w.world()), 100);
    EXPECT_FALSE(prefs::reduceMotion(w.world()));
    const std::pair<InputMode, const char*> modes[] = {
        {InputMode::Drag, "drag"}, {InputMode::Taps, "taps"}, {InputMode::Both, "both"}};
    // The words are the stored form: renaming one would make a saved choice unknown, and it would
    // read as Both.
    for (auto [mode, stored] : modes) {
        prefs::nextInputMode(w.world());
        EXPECT_EQ(prefs::inputMode(w.world()), mode);
        EXPECT_EQ(w.settings().getString(settings_keys::InputMode), stored);
    }
    for (int percent : {75, 50, 100}) {
        prefs::nextGameSpeed(w.world());
        EXPECT_EQ(w.settings().getInt(settings_keys::GameSpeed), percent);
    }
    prefs::toggleReduceMotion(w.world());
    EXPECT_TRUE(prefs::reduceMotion(w.world()));
    EXPECT_TRUE(prefs::calmMotion) << "applied at once";
    // calmMotion is shared by worlds, so this second toggle also leaves it false for later tests.
    prefs::toggleReduceMotion(w.world());
    EXPECT_FALSE(prefs::calmMotion);
    EXPECT_EQ(prefs::speedLabel(w.world()), "Speed 100%");
    EXPECT_EQ(prefs::inputLabel(w.world()), "Input: both");
    EXPECT_EQ(prefs::motionLabel(w.world()), "Motion: full");
}

// store writes one unusable value and key is the name the warning has to contain. PrintTo makes
// GoogleTest show that key for a failing case instead of the struct's bytes.
struct JunkCase {
    std::function<void(host::SettingsStore&)> store;
    const char* key;
    friend void PrintTo(const JunkCase& c, std::ostream* os) { *os << c.key; }
};
class StoredJunk : public testing::TestWithParam<JunkCase> {};

TEST_P(StoredJunk, FallsBackToTheDefaultWithAWarning) {
    World w;
    host::LogCapture logs;
    GetParam().store(w.settings());
    EXPECT_EQ(prefs::inputMode(w.world()), InputMode::Both);
    EXPECT_EQ(prefs::gameSpeedPercent(w.world()), 100);
    EXPECT_FALSE(prefs::reduceMotion(w.world()));
    bool warned = false;
    for (const host::LogEntry& e : logs.entries())
        warned |= e.level == host::LogLevel::Warning && e.message.find(GetParam().key) != std::string::npos;
    EXPECT_TRUE(warned) << "the warning names the key";
}
// A speed is not moved to the nearest choice as a volume is: 80 lies nearest to 75 but reads as
// the default 100.
INSTANTIATE_TEST_SUITE_P(
    PlayChoices, StoredJunk,
    testing::Values(JunkCase{[](host::SettingsStore& s) { s.setString(settings_keys::InputMode, "swipe"); }, "inputMode"},
                    JunkCase{[](host::SettingsStore& s) { s.setInt(settings_keys::GameSpeed, 80); }, "gameSpeed"},
                    JunkCase{[](host::SettingsStore& s) { s.setInt(settings_keys::GameSpeed, 0); }, "gameSpeed"},
                    JunkCase{[](host::SettingsStore& s) { s.setInt(settings_keys::ReduceMotion, 7); }, "reduceMotion"}));
