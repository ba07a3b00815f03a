// The shipped level scene (content/scenes/Game.json with the kitchen and the dining room it
// includes), played through the camera as a player would.
#include <gtest/gtest.h>

#include "common/settings_keys.h"
#include "level/main_game_controller.h"
#include "level/pause_manager.h"
#include "testkit/test_world.h"

namespace {

std::vector<std::string> problems(const host::LogCapture& logs) {
    std::vector<std::string> out;
    for (auto& e : logs.entries())
        if (e.level == host::LogLevel::Error) out.push_back(e.message);
    return out;
}

void playFor(testkit::TestWorld& tw, double seconds) {
    double until = tw->time().timeSinceLevelLoadExact() + seconds;
    while (tw->time().timeSinceLevelLoadExact() < until - 1e-6) tw.frame();
}

}  // namespace

TEST(GameScene, LoadsCleanlyAndSeatsTheFirstCustomerAfterTwoSeconds) {
    host::LogCapture logs;
    testkit::TestWorld tw(STACKSERVE_CONTENT_DIR);
    tw.settings().setString(settings_keys::GameMode, settings_keys::FreePlay);
    tw.loadScene("Game");
    playFor(tw, 1.9);
    EXPECT_TRUE(tw->findAllWithTag("customer").empty());
    playFor(tw, 0.3);
    EXPECT_EQ(tw->findAllWithTag("customer").size(), 1u);
    EXPECT_EQ(tw.object("HUD/TimeText").require<host::TextMesh>().text, "00 : 03");
    EXPECT_EQ(problems(logs), std::vector<std::string>{});
}

TEST(GameScene, PauseButtonsAnswerTapsThroughTheCamera) {
    testkit::TestWorld tw(STACKSERVE_CONTENT_DIR);
    tw.loadScene("Game");
    tw.frame();
    tw.tapOn("PauseBtn");
    EXPECT_TRUE(PauseManager::isPaused);
    EXPECT_EQ(tw->time().timeScale(), 0.0f);
    tw.tapOn("PausePanel/Btn-Resume");
    EXPECT_FALSE(PauseManager::isPaused);
    EXPECT_EQ(tw->time().timeScale(), 1.0f);
    tw.tapOn("PauseBtn");
    tw.tapOn("PausePanel/Btn-Restart");
    EXPECT_EQ(tw->activeSceneName(), "Game");
    EXPECT_FALSE(PauseManager::isPaused);
}

TEST(GameScene, TheEndPanelOffersTheNextLevelAfterAWin) {
    testkit::TestWorld tw(STACKSERVE_CONTENT_DIR);
    tw.settings().setString(settings_keys::GameMode, settings_keys::Career);
    tw.settings().setInt(settings_keys::CareerAvailableTime, 90);  // goal 0: won in the first frame
    tw.loadScene("Game");
    tw.frame();
    ASSERT_TRUE(MainGameController::gameIsFinished);
    tw.tapOn("EndPanel/End-Next");
    EXPECT_EQ(tw->activeSceneName(), "LevelSelection");
}

// Once a career level is over, its end panel covers the serving plate, the candy jar and the
// trash bin: a press there lands on the panel, and only the panel's buttons answer.
TEST(GameScene, BehindTheEndPanelThePlateCanNoLongerBeThrownAway) {
    testkit::TestWorld tw(STACKSERVE_CONTENT_DIR);
    tw.settings().setString(settings_keys::GameMode, settings_keys::Career);
    tw.settings().setInt(settings_keys::CareerAvailableTime, 3);
    tw.settings().setInt(settings_keys::CareerGoalBallance, 100);
    tw.loadScene("Game");
    tw.frame();
    tw.pressOn("BunBottomSource");
    tw.moveToObject("ServingPlate");
    tw.release();
    ASSERT_EQ(MainGameController::deliveryQueueItems, 1);
    playFor(tw, 3);
    ASSERT_TRUE(MainGameController::gameIsFinished);

    tw.pressOn("ServingPlate");
    tw.moveToObject("TrashBin");
    tw.moveToObject("TrashBin");
    tw.release();
    EXPECT_EQ(MainGameController::totalMoneyMade, 0);
    EXPECT_EQ(MainGameController::deliveryQueueItems, 1);
    tw.tapOn("EndPanel/End-Restart");
    EXPECT_EQ(MainGameController::deliveryQueueItems, 0);  // the level started again
}

TEST(GameScene, WhilePausedTheKitchenTakesNoPressesButThePauseButtonStillDoes) {
    testkit::TestWorld tw(STACKSERVE_CONTENT_DIR);
    tw.loadScene("Game");
    tw.frame();
    tw.tapOn("PauseBtn");
    ASSERT_EQ(tw->time().timeScale(), 0.0f);

    // Time stands still, so the kitchen behind the panel must not hand out anything: a bun
    // dragged to just below the plate (clear of the panel's buttons) would land on it.
    tw.pressOn("BunBottomSource");
    tw.moveToWorld({0, -2.3f, 0});
    tw.release();
    EXPECT_EQ(MainGameController::deliveryQueueItems, 0);
    EXPECT_TRUE(tw->findAllWithTag("deliveryQueueItem").empty());

    tw.tapOn("PauseBtn");
    EXPECT_EQ(tw->time().timeScale(), 1.0f);
}
