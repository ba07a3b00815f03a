/*
 * Plays a career level of three seconds from its own scene file: pause and resume by taps, a
 * five-second wait that runs past the end, then the end panel's button back to the menu. The log
 * capture comes before the world, so loading is in the final printout too.
 */
#include <iostream>
#include <gtest/gtest.h>
#include "level/main_game_controller.h"
#include "level/pause_manager.h"
#include "level/settings_keys.h"
#include "testkit/test_world.h"
TEST(Scratch, OwnObjects) {
    host::LogCapture logs;
    testkit::TestWorld tw(STACKSERVE_CONTENT_DIR);
    tw.settings().setString(settings_keys::GameMode, settings_keys::Career);
    tw.settings().setInt(settings_keys::CareerAvailableTime, 3);
    tw.settings().setInt(settings_keys::CareerGoalBallance, 30);
    tw.loadSceneFile("/tmp/level_game_own.json");
    tw.frame();
    tw.tapOn("PauseBtn");
    EXPECT_TRUE(PauseManager::isPaused);
    tw.tapOn("PausePanel/Btn-Resume");
    EXPECT_FALSE(PauseManager::isPaused);
    tw.waitSeconds(5);
    EXPECT_TRUE(MainGameController::gameIsFinished);
    tw.tapOn("EndPanel/End-Menu");
    EXPECT_EQ(tw->activeSceneName(), "Menu");
    for (auto& e : logs.entries()) std::cout << e.frame << " " << host::logLevelName(e.level) << " " << e.message << "\n";
}
