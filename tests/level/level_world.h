// A level to play in tests: the small restaurant under tests/fixtures/level (three seats, the
// HUD, three kitchen items, the end panel and the pause menu), the mode and career level handed
// over through the settings store exactly as the career map and the main menu do.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "common/settings_keys.h"
#include "level/main_game_controller.h"
#include "level/pause_manager.h"
#include "testkit/test_world.h"

namespace leveltest {

inline const std::string kLevelContent = STACKSERVE_TEST_FIXTURES "/level";

inline host::WorldConfig withSeed(std::uint64_t seed) {
    host::WorldConfig config;
    config.seed = seed;
    return config;
}

inline host::WorldConfig withVersion(std::string version) {
    host::WorldConfig config;
    config.app.version = std::move(version);
    return config;
}

struct CareerLevel {
    int id = 1;
    int seconds = 60;
    int goal = 100;
    int prize = 0;
};

class Level {
public:
    explicit Level(host::WorldConfig config = {}) : tw(kLevelContent, config) {}
    Level(host::WorldConfig config, std::unique_ptr<host::SettingsStore> store)
        : tw(kLevelContent, config, std::move(store)) {}

    // --- what the front-end screens store before loading the level ------------------------------
    void chooseCareer(const CareerLevel& level) {
        auto& s = tw.settings();
        s.setString(settings_keys::GameMode, settings_keys::Career);
        s.setInt(settings_keys::CareerLevelID, level.id);
        s.setInt(settings_keys::CareerAvailableTime, level.seconds);
        s.setInt(settings_keys::CareerGoalBallance, level.goal);
        s.setInt(settings_keys::CareerPrize, level.prize);
    }
    void chooseFreePlay() { tw.settings().setString(settings_keys::GameMode, settings_keys::FreePlay); }

    void open() { tw.loadScene("Game"); }

    // --- the level ---------------------------------------------------------------------------
    MainGameController& controller() { return tw.object("GameController").require<MainGameController>(); }
    PauseManager& pauseManager() { return tw.object("PauseManager").require<PauseManager>(); }
    host::AudioSource& audio() { return tw.object("GameController").require<host::AudioSource>(); }
    std::string text(const std::string& path) { return tw.object(path).require<host::TextMesh>().text; }
    int customerCount() { return int(tw->findAllWithTag("customer").size()); }
    bool shown(const std::string& path) { return tw->find(path) != nullptr; }
    double sinceLoad() { return tw->time().timeSinceLevelLoadExact(); }

    // Plays frames until this much time has passed since the level was loaded.
    void playUntil(double secondsSinceLoad) {
        while (sinceLoad() < secondsSinceLoad - 1e-6) tw.frame();
    }
    // Plays frames until the level has ended; fails the test if it does not within the limit.
    void playUntilEnded(double limitSeconds) {
        while (!MainGameController::gameIsFinished && sinceLoad() < limitSeconds) tw.frame();
        ASSERT_TRUE(MainGameController::gameIsFinished) << "the level did not end within " << limitSeconds << " s";
    }

    testkit::TestWorld tw;
};

}  // namespace leveltest
