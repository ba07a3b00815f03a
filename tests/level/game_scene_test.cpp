// The shipped level scene (content/scenes/Game.json with the kitchen and the dining room it
// includes), played through the camera as a player would.
#include <gtest/gtest.h>

#include <algorithm>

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

bool isWithin(const host::Object* o, const host::Object& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

bool shows(const host::Object& o) {
    if (o.isDestroyed() || !o.activeInHierarchy()) return false;
    auto* r = o.get<host::Renderer>();
    return (r && r->enabled) || (!r && o.get<host::TextMesh>());
}

// Pictures are drawn far to near, so a panel covers the level only when everything else that
// shows lies farther from the camera than the panel's farthest part. The pause button is the
// one exception: it stays live while paused, so it shows above the pause panel's dimming, in
// its corner clear of both panels.
void expectCoversTheLevel(testkit::TestWorld& tw, const std::string& panelName) {
    host::Object& panel = tw.object(panelName);
    host::Object& pauseButton = tw.object("PauseBtn");
    float panelBack = -1e9f;
    for (host::Object* o : tw->allObjects())
        if (isWithin(o, panel) && shows(*o)) panelBack = std::max(panelBack, o->position().z);
    ASSERT_GT(panelBack, -1e9f) << panelName << " shows nothing";
    for (host::Object* o : tw->allObjects()) {
        if (isWithin(o, panel) || isWithin(o, pauseButton) || !shows(*o)) continue;
        EXPECT_GT(o->position().z, panelBack) << o->name() << " is drawn over " << panelName;
    }
}

// Six items on the plate, and the plate held up in a drag: the nearest the level ever comes.
void stackSixAndHoldThePlate(testkit::TestWorld& tw) {
    for (const char* source : {"BunBottomSource", "CheeseSource", "LettuceSource", "TomatoSource", "CheeseSource", "BunTopSource"}) {
        tw.pressOn(source);
        tw.moveToObject("ServingPlate");
        tw.release();
        playFor(tw, 1.0);  // the source's cool-down
    }
    ASSERT_EQ(MainGameController::deliveryQueueItems, 6);
    tw.pressOn("ServingPlate");
    tw.moveToWorld({-2, 1, 0});
}

}  // namespace

TEST(GameScene, ThePausePanelCoversAPlateStackedSixHigh) {
    testkit::TestWorld tw(STACKSERVE_CONTENT_DIR);
    tw.settings().setInt(settings_keys::GuideSeen, 1);
    tw.loadScene("Game");
    tw.frame();
    EXPECT_NO_FATAL_FAILURE(expectCoversTheLevel(tw, "GoalCard"));  // over the level, under the pause panel
    tw.tapOn("GoalCard/CardBG");
    stackSixAndHoldThePlate(tw);
    tw.key(host::Key::P);
    ASSERT_TRUE(PauseManager::isPaused);
    expectCoversTheLevel(tw, "PausePanel");
}

TEST(GameScene, TheEndPanelCoversAPlateStackedSixHigh) {
    testkit::TestWorld tw(STACKSERVE_CONTENT_DIR);
    tw.settings().setString(settings_keys::GameMode, settings_keys::Career);
    tw.settings().setInt(settings_keys::CareerAvailableTime, 9);
    tw.settings().setInt(settings_keys::CareerGoalBallance, 100);
    tw.loadScene("Game");
    tw.frame();
    tw.tapOn("GoalCard/CardBG");
    stackSixAndHoldThePlate(tw);
    playFor(tw, 3);
    ASSERT_TRUE(MainGameController::gameIsFinished);
    expectCoversTheLevel(tw, "EndPanel");
}

TEST(GameScene, LoadsCleanlyAndSeatsTheFirstCustomerAfterTwoSeconds) {
    host::LogCapture logs;
    testkit::TestWorld tw(STACKSERVE_CONTENT_DIR);
    tw.settings().setString(settings_keys::GameMode, settings_keys::FreePlay);
    tw.settings().setInt(settings_keys::GuideSeen, 1);
    tw.loadScene("Game");
    playFor(tw, 1.9);
    EXPECT_TRUE(tw->findAllWithTag("customer").empty());
    playFor(tw, 0.3);
    EXPECT_EQ(tw->findAllWithTag("customer").size(), 1u);
    // The goal card held the clock for its first 2 s.
    EXPECT_EQ(tw.object("HUD/TimeText").require<host::TextMesh>().text, "00 : 01");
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
    tw.tapOn("GoalCard/CardBG");  // the level starts when its goal card is closed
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
