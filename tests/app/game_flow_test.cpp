// The shipped scenes played end to end the way a player moves between them: from the menu into
// the career map, into the first level in career mode, then through the pause menu back to the
// menu, which must come back with the game running at full speed and full volume.
#include <gtest/gtest.h>

#include <sstream>

#include "app/headless_runner.h"
#include "app/options.h"
#include "app/run_support.h"
#include "common/settings_keys.h"
#include "host/world_internals.h"
#include "level/main_game_controller.h"
#include "level/pause_manager.h"
#include "testkit/test_world.h"

TEST(GameFlow, MenuCareerMapFirstLevelThenPauseMenuBackToTheMenu) {
    testkit::TestWorld game(STACKSERVE_CONTENT_DIR);
    game.loadScene("Menu");
    game.frame();

    game.tapOn("Button-02");  // career
    game.waitSeconds(1.1);
    game.frame();
    ASSERT_EQ(game->activeSceneName(), "LevelSelection");
    EXPECT_EQ(game.settings().getString(settings_keys::GameMode), "CAREER");

    game.frame();
    game.tapOn("Pages/Page-1/Level-1");
    game.waitSeconds(0.3);
    game.frame();
    ASSERT_EQ(game->activeSceneName(), "Game");
    EXPECT_EQ(MainGameController::gameMode, "CAREER");
    EXPECT_EQ(MainGameController::requiredBalance, 400);
    EXPECT_EQ(game.settings().getInt(settings_keys::CareerLevelID), 1);
    EXPECT_FALSE(MainGameController::canUseCandy);

    game.waitSeconds(1);
    game.tapOn("PauseBtn");
    EXPECT_TRUE(PauseManager::isPaused);
    EXPECT_EQ(game->time().timeScale(), 0.0f);
    EXPECT_EQ(game->listenerVolume(), 0.0f);

    game.tapOn("PausePanel/Btn-Menu");
    game.frame();
    ASSERT_EQ(game->activeSceneName(), "Menu");
    EXPECT_FALSE(PauseManager::isPaused);
    EXPECT_EQ(game->time().timeScale(), 1.0f);
    EXPECT_EQ(game->listenerVolume(), 1.0f);
}

// The same way through the headless runner's script, as tools and CI drive the game.
TEST(GameFlow, TheRunnerPlaysTheSameWayFromAScript) {
    testkit::TempFolder data;
    const std::string script = data.write("flow.txt", R"(tap Button-02
wait 1.2
print-setting string gameMode
tap Level-1
wait 0.5
print-static MainGameController gameMode
print-static MainGameController requiredBalance
tap PauseBtn
print-static PauseManager isPaused
tap Btn-Menu
frames 2
print-static PauseManager isPaused
print-setting int careerLevelID
)");
    app::AppOptions options = app::parseOptions({"--headless", "--content", STACKSERVE_CONTENT_DIR, "--scene", "Menu",
                                                 "--data-dir", data.path("store"), "--script", script});
    std::ostringstream out, err;
    apptest::RunResult r;
    r.status = app::runHeadless(options, out, err);
    r.log = apptest::linesOf(out.str());
    r.errors = err.str();

    ASSERT_EQ(r.status, 0) << r;
    EXPECT_EQ(r.withMessage("gameMode = CAREER").size(), 1u) << r;
    EXPECT_EQ(r.withMessage("MainGameController.gameMode = CAREER").size(), 1u) << r;
    EXPECT_EQ(r.withMessage("MainGameController.requiredBalance = 400").size(), 1u) << r;
    EXPECT_EQ(r.withMessage("PauseManager.isPaused = true").size(), 1u) << r;
    EXPECT_EQ(r.withMessage("PauseManager.isPaused = false").size(), 1u) << r;
    EXPECT_EQ(r.withMessage("careerLevelID = 1").size(), 1u) << r;
    for (const std::string& line : r.log) EXPECT_EQ(line.find("\tERROR\t"), std::string::npos) << line;
}

// The pause panel's report button asks the backend for the last minute of play and leaves the
// game paused as it was: what the game does must not depend on whether anything records.
TEST(GameFlow, ThePausePanelsReportButtonAsksForABugReportAndStaysPaused) {
    testkit::TestWorld game(STACKSERVE_CONTENT_DIR);
    game.settings().setString(settings_keys::GameMode, settings_keys::FreePlay);
    game.settings().setInt(settings_keys::GuideSeen, 1);
    game.loadScene("Game");
    game.waitSeconds(1);
    int asked = 0;
    host::WorldInternals::setBugReportSaver(game.world(), [&] { ++asked; });
    game.tapOn("PauseBtn");
    game.tapOn("PausePanel/Btn-Report");
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(PauseManager::isPaused);
    EXPECT_EQ(game->time().timeScale(), 0.0f);
    host::WorldInternals::setBugReportSaver(game.world(), nullptr);
    game.tapOn("PausePanel/Btn-Report");  // nothing records: nothing happens
    EXPECT_TRUE(PauseManager::isPaused);
    game.tapOn("PausePanel/Btn-Resume");
    EXPECT_FALSE(PauseManager::isPaused);
}
