// Ingredient sources: who takes a press, cool-downs, the plate's full flag and the finished level.
#include <gtest/gtest.h>

#include "kitchen_world.h"

using kitchen_test::KitchenWorld;

// The item is checked straight after the press, with no release or move in between, so it still
// stands at its spawn point, one unit nearer in z than its source, and not yet at the depth where
// a finger carries it (z = -0.5).
TEST(IngredientSources, AReadyItemBearsItsTemplatesNameAndTheQueueTag) {
    KitchenWorld k;
    k.pressOn("BunSource");
    host::Object& bun = k.object("Bun");
    EXPECT_EQ(bun.tag(), "deliveryQueueItem");
    EXPECT_FALSE(bun.require<host::MeshCollider>().enabled);
    EXPECT_EQ(bun.require<ProductMover>().factoryID, 1);
    EXPECT_FALSE(bun.require<ProductMover>().needsProcess);
    EXPECT_TRUE(kitchen_test::near(bun.localScale(), {0.17f, 0.01f, 0.135f}));
    EXPECT_TRUE(kitchen_test::near(bun.position(), k.positionOf("BunSource") + host::Vec3{0, 0, -1}));
    EXPECT_TRUE(IngredientsController::itemIsInHand);
}

// The raw item is the counterpart of the bun above: its collider stays enabled, and processorTag
// names the machine it has to go through first. The suffix matters to name lookups, because once
// the grill has cooked it the same item is found as "Patty".
TEST(IngredientSources, ARawItemBearsTheRawSuffixAndKeepsItsCollider) {
    KitchenWorld k;
    k.pressOn("PattySource");
    host::Object& patty = k.object("Patty-RAW");
    EXPECT_EQ(patty.tag(), "rawIngredient");
    EXPECT_TRUE(patty.require<host::MeshCollider>().enabled);
    auto& mover = patty.require<ProductMover>();
    EXPECT_EQ(mover.factoryID, 2);
    EXPECT_TRUE(mover.needsProcess);
    EXPECT_EQ(mover.processorTag, "grill");
}

TEST(IngredientSources, AFingerThatNeverMovesSpawnsInTheFirstFrameOfTheTouch) {
    KitchenWorld k;
    k.pressOn("CheeseSource");
    EXPECT_EQ(k.count("Cheese"), 1);
}

TEST(IngredientSources, AMovingTouchOverASourcePressesIt) {
    KitchenWorld k;
    host::Vec2 at = k.screenPointOf("CheeseSource");
    host::InputState in;
    // The touch arrives already in its Moved phase, with no Began before it, as when a finger
    // slides onto a source. The input is built by hand because pressOn would begin a fresh press.
    in.touches.push_back({host::TouchPhase::Moved, at});
    in.mouseHeld = true;
    in.mousePosition = at;
    k->setInput(in);
    k->step();
    EXPECT_EQ(k.count("Cheese"), 1);
}

TEST(IngredientSources, WhileAnItemIsHeldNoOtherSourceSpawnsAndTheReleaseClearsTheHand) {
    KitchenWorld k;
    k.pressOn("BunSource");
    k.pressOn("CheeseSource");  // a second press while the bun is still held
    EXPECT_EQ(k.count("Cheese"), 0);
    EXPECT_TRUE(IngredientsController::itemIsInHand);
    // The hand flag must drop here, or the cheese press below would be refused for the same reason
    // as the first one.
    k.release();
    EXPECT_FALSE(IngredientsController::itemIsInHand);
    k.pressOn("CheeseSource");
    EXPECT_EQ(k.count("Cheese"), 1);
}

TEST(IngredientSources, TwoSourcesAnsweringTheSamePressSpawnOnlyOnce) {
    // Both stand in the same place under the same name and tag: the first to take the press
    // sets the hand flag, the other finds it set in the same frame.
    KitchenWorld k("scenes/twin_sources.json");
    k.pressOn("Twin");
    // The sum is compared because either twin may come first; the test does not say which of the
    // two wins.
    EXPECT_EQ(k.count("Bun") + k.count("Cheese"), 1);
}

TEST(IngredientSources, ASourceCoolsDownForOneSecondAndOthersAreNotAffected) {
    KitchenWorld k;
    levelState.inputMode = InputMode::Drag;  // a release over the source drops the item at once
    k.tapOn("BunSource");  // the bun falls far from the plate and is lost
    k.waitSeconds(0.5);
    // This tap comes about 0.5 s after the first and must be refused. A count of zero therefore
    // needs both the first bun gone and no second one spawned.
    k.tapOn("BunSource");
    k.frame();
    EXPECT_EQ(k.count("Bun"), 0) << "still cooling down";
    k.pressOn("CheeseSource");
    EXPECT_EQ(k.count("Cheese"), 1) << "another source spawns at once";
    // The hand is emptied before the bun is tried again, so that a held cheese cannot be what
    // refuses it.
    k.release();
    // 0.5 s and 0.6 s make about 1.1 s since the first tap, just past the cool-down. Had the
    // refused tap restarted it, only 0.6 s would have passed and the last press would give
    // nothing.
    k.waitSeconds(0.6);
    k.pressOn("BunSource");
    EXPECT_EQ(k.count("Bun"), 1);
}

TEST(IngredientSources, AFullPlateStopsReadySourcesButNotRawOnes) {
    KitchenWorld k;
    // Even turns give buns and odd turns cheese, three of each, which is where the 3 expected
    // below comes from. stack() also waits out the cool-down of its source.
    for (int i = 0; i < 6; ++i) k.stack(i % 2 ? "CheeseSource" : "BunSource");
    ASSERT_EQ(MainGameController::deliveryQueueItems, 6);
    // The count has reached 6, but the flag that sources look at is a separate value and has to be
    // refreshed by hand here.
    KitchenWorld::refreshFullFlag();
    k.pressOn("CheeseSource");
    EXPECT_EQ(k.count("Cheese"), 3) << "only the stacked ones";
    EXPECT_FALSE(IngredientsController::itemIsInHand) << "a refused spawn changes no flag";
    k.release();
    k.pressOn("PattySource");
    EXPECT_EQ(k.count("Patty-RAW"), 1);
}

TEST(IngredientSources, NothingSpawnsAfterTheLevelHasFinished) {
    KitchenWorld k;
    // Set after the world is built, because its constructor starts the level state afresh.
    MainGameController::gameIsFinished = true;
    k.tapOn("BunSource");
    k.tapOn("PattySource");
    EXPECT_EQ(k.count("Bun"), 0);
    EXPECT_EQ(k.count("Patty-RAW"), 0);
    EXPECT_FALSE(IngredientsController::itemIsInHand);
}

TEST(IngredientSources, EachSpawnPlaysThePickSoundOnTheSource) {
    KitchenWorld k;
    // The sound belongs to the source and not to the spawned bun, so it does not depend on how
    // long the item lives.
    auto& audio = k.object("BunSource").require<host::AudioSource>();
    k.pressOn("BunSource");
    EXPECT_EQ(audio.playCount(), 1);
    // Stops the test before the next line would dereference an empty clip.
    ASSERT_TRUE(audio.clip);
    EXPECT_EQ(audio.clip->path, "sounds/pick.wav");
}
