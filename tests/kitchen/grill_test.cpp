// The grill: cooking, keep-warm and burning, the second drag of a cooked item, and the light.
#include <gtest/gtest.h>

#include "common/player_preferences.h"
#include "kitchen_world.h"

using kitchen_test::heldAtCentre;
using kitchen_test::KitchenWorld;
using kitchen_test::near;
using kitchen_test::screenCentre;

namespace {
// The cooking item, whatever its state (its name changes when it is cooked).
ProductMover& patty(KitchenWorld& k) {
    for (const char* name : {"Patty-RAW", "Patty"})
        if (host::Object* o = k.find(name)) return o->require<ProductMover>();
    throw std::runtime_error("no patty in the scene");
}
const std::string& pattyTag(KitchenWorld& k) { return patty(k).object().tag(); }
}  // namespace

TEST(Grill, ARawItemDroppedWithinReachStartsCookingOnTheGrill) {
    KitchenWorld k;
    k.pattyOnGrill();
    host::Object& item = k.object("Patty-RAW");
    EXPECT_EQ(item.parent(), &k.object("Grill"));
    EXPECT_TRUE(near(item.position(), k.positionOf("Grill") + host::Vec3{0, 0.75f, -0.1f}));
    EXPECT_TRUE(patty(k).processFlag);
    EXPECT_TRUE(patty(k).isProcessing);
    EXPECT_TRUE(k.grill().isOn);
    EXPECT_FALSE(k.grill().isEmpty);
    EXPECT_EQ(k.object("Grill").require<host::AudioSource>().clip->path, "sounds/fry.wav");
}

struct GrillReachCase {
    float grillY;  // the raw item is let go at (0, 0, -0.5); the grill stands at (0, grillY, -0.5)
    bool cooks;
    friend void PrintTo(const GrillReachCase& c, std::ostream* os) {
        *os << "grill " << c.grillY << " away, " << (c.cooks ? "cooks" : "lost");
    }
};
class RawItemReach : public testing::TestWithParam<GrillReachCase> {};

TEST_P(RawItemReach, CooksOnlyWhenStrictlyWithinReach) {
    KitchenWorld k;
    k.object("Grill").setPosition({0, GetParam().grillY, -0.5f});
    k.pressOn("PattySource");
    k.moveTo(screenCentre);
    ASSERT_EQ(k.positionOf("Patty-RAW"), heldAtCentre);
    k.release();
    k.frame();
    EXPECT_EQ(k.count("Patty-RAW"), GetParam().cooks ? 1 : 0);
    EXPECT_EQ(k.grill().isOn, GetParam().cooks);
}
INSTANTIATE_TEST_SUITE_P(Grill, RawItemReach,
                         testing::Values(GrillReachCase{0.9f, true}, GrillReachCase{1.0f, false},
                                         GrillReachCase{1.2f, false}));

TEST(Grill, AHeldRawItemGreysTheGrillOnlyWithinReachAndLandingClearsIt) {
    KitchenWorld k;
    const host::Vec3 grill = k.positionOf("Grill");
    k.pressOn("PattySource");
    k.moveToWorld(grill + host::Vec3{0.8f, 0, 0});
    EXPECT_EQ(k.colourOf("Grill"), host::Color::grey());
    k.moveToWorld(grill + host::Vec3{1.2f, 0, 0});
    EXPECT_EQ(k.colourOf("Grill"), host::Color::white());
    k.moveToWorld(grill + host::Vec3{0.5f, 0, 0});
    k.release();
    EXPECT_EQ(k.colourOf("Grill"), host::Color::white());
}

TEST(Grill, ARawItemDroppedOnABusyGrillIsLostAndTheGrillTurnsWhite) {
    KitchenWorld k;
    k.pattyOnGrill();
    k.waitSeconds(1.0);
    k.pressOn("PattySource");
    k.moveToWorld(k.positionOf("Grill") + host::Vec3{0.2f, 0, 0});
    ASSERT_EQ(k.colourOf("Grill"), host::Color::grey());
    k.release();
    k.frame();
    EXPECT_EQ(k.count("Patty-RAW"), 1) << "only the one cooking";
    EXPECT_EQ(k.colourOf("Grill"), host::Color::white());
}

TEST(Grill, CooksInThreeSecondsAndBurnsFiveSecondsLaterWhileNothingIsHeld) {
    KitchenWorld k;
    k.pattyOnGrill();
    k.waitSeconds(2.9);
    EXPECT_EQ(pattyTag(k), "rawIngredient");
    k.waitSeconds(0.2);
    EXPECT_EQ(pattyTag(k), "ingredient");
    EXPECT_EQ(k.count("Patty"), 1) << "the raw suffix is gone";
    EXPECT_TRUE(patty(k).isProcessed);
    EXPECT_TRUE(k.grill().isWarm);
    EXPECT_EQ(k.object("Patty").require<host::Renderer>().sharedMaterial()->name,
              patty(k).beforeAfterMat[1]->name);
    k.waitSeconds(4.8);  // 7.9 s after the drop
    EXPECT_EQ(pattyTag(k), "ingredient");
    k.waitSeconds(0.2);
    EXPECT_EQ(pattyTag(k), "overburnedIngredient");
    EXPECT_TRUE(patty(k).isOverburned);
    EXPECT_EQ(k.object("Patty").require<host::Renderer>().sharedMaterial(), patty(k).beforeAfterMat[2]);
    EXPECT_TRUE(k.grill().isOverburned);
    EXPECT_FALSE(k.grill().isWarm);
    EXPECT_TRUE(k.grill().isOn);
    EXPECT_EQ(k.object("Grill").require<host::AudioSource>().clip->path, "sounds/burn.wav");
}

TEST(Grill, PausingTheGameStopsCooking) {
    KitchenWorld k;
    k.pattyOnGrill();
    k.waitSeconds(2.0);
    k->time().setTimeScale(0);
    k.frames(500);  // ten seconds of real time
    EXPECT_EQ(pattyTag(k), "rawIngredient");
    k->time().setTimeScale(1);
    k.waitSeconds(0.9);
    EXPECT_EQ(pattyTag(k), "rawIngredient");
    k.waitSeconds(0.2);
    EXPECT_EQ(pattyTag(k), "ingredient");
}

TEST(Grill, PausingTheGameStopsTheKeepWarmCountdown) {
    KitchenWorld k;
    k.pattyOnGrill();
    k.waitSeconds(4.0);
    k->time().setTimeScale(0);
    k.frames(1000);
    k->time().setTimeScale(1);
    k.waitSeconds(3.9);  // 7.9 s of game time after the drop
    EXPECT_EQ(pattyTag(k), "ingredient");
    k.waitSeconds(0.2);
    EXPECT_EQ(pattyTag(k), "overburnedIngredient");
}

TEST(Grill, HoldingAnythingElseStopsTheKeepWarmCountdownUntilTheRelease) {
    KitchenWorld k;
    levelState.inputMode = InputMode::Drag;  // a release over the source drops the item at once
    k.pattyOnGrill();
    k.waitSeconds(4.0);  // cooked, 1 s of keep-warm used
    k.pressOn("ColaSource");
    k.waitSeconds(10.0);
    EXPECT_EQ(pattyTag(k), "ingredient");
    k.release();         // the cola is lost; the countdown goes on where it stood
    k.waitSeconds(3.8);
    EXPECT_EQ(pattyTag(k), "ingredient");
    k.waitSeconds(0.3);
    EXPECT_EQ(pattyTag(k), "overburnedIngredient");
}

// While the goal card or the guide holds the level a cooked patty keeps warm without end:
// cooking goes on (the guide waits for it), burning does not come nearer.
TEST(Grill, WhileTheLevelIsHeldCookingFinishesButTheKeepWarmCountdownWaits) {
    KitchenWorld k;
    ++levelState.clockHolds;
    k.pattyOnGrill();
    k.waitSeconds(3.1);
    EXPECT_EQ(pattyTag(k), "ingredient");  // cooked while held
    k.waitSeconds(60);
    EXPECT_EQ(pattyTag(k), "ingredient");
    --levelState.clockHolds;
    k.waitSeconds(4.8);
    EXPECT_EQ(pattyTag(k), "ingredient");
    k.waitSeconds(0.3);
    EXPECT_EQ(pattyTag(k), "overburnedIngredient");
}

// The ring round the item: its length is the cooking done, then the time left before it burns.
TEST(Grill, TheRingFillsWhileCookingThenEmptiesAsTheBurningComesNearer) {
    KitchenWorld k;
    auto lit = [&] {
        int n = 0;
        for (host::Object* child : k.object("Grill").children())
            if (child->name().starts_with("RingMark") && child->activeSelf()) ++n;
        return n;
    };
    EXPECT_EQ(lit(), 0);  // an empty grill shows no ring
    k.pattyOnGrill();
    k.waitSeconds(1.5);
    EXPECT_EQ(lit(), 5);  // half of the 3 s of cooking, half of the 10 marks
    k.waitSeconds(1.6);
    EXPECT_EQ(lit(), 10);  // cooked: the whole keep-warm time is left
    k.waitSeconds(2.5);
    EXPECT_EQ(lit(), 5);
    k.waitSeconds(2.6);
    EXPECT_EQ(pattyTag(k), "overburnedIngredient");
    EXPECT_EQ(lit(), 0);
}

// The marks are set only when the ring changes: played through two patties in one world, each
// step must show the ring its state asks for, colour included (orange while cooking, green
// while a cooked item waits), with no mark left over from the step before.
TEST(Grill, TheRingFollowsItsItemThroughEachChangeAndOntoTheNextItem) {
    enum class Do { Nothing, PattyOnGrill, PattyToPlate };
    struct Step {
        const char* what;
        Do action;
        double wait;
        int lit;
        bool warm;
    };
    const Step steps[] = {
        {"an empty grill", Do::Nothing, 0.1, 0, false},
        {"half cooked", Do::PattyOnGrill, 1.5, 5, false},
        {"cooked", Do::Nothing, 1.6, 10, true},
        {"half the keep-warm time left", Do::Nothing, 2.5, 5, true},
        {"taken to the plate", Do::PattyToPlate, 0.1, 0, false},
        {"a second patty, half cooked", Do::PattyOnGrill, 1.5, 5, false},
        {"the second cooked", Do::Nothing, 1.6, 10, true},
    };
    const host::Color cooking{1, 0.6f, 0.15f, 1}, waiting{0.35f, 0.85f, 0.35f, 1};
    KitchenWorld k;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.action == Do::PattyOnGrill) k.pattyOnGrill();
        if (step.action == Do::PattyToPlate) k.pickUpAndCarry("Patty", k.positionOf("Plate"));
        k.waitSeconds(step.wait);
        int lit = 0;
        for (host::Object* child : k.object("Grill").children()) {
            if (!child->name().starts_with("RingMark") || !child->activeSelf()) continue;
            ++lit;
            EXPECT_EQ(child->require<host::Renderer>().sharedMaterial()->color, step.warm ? waiting : cooking);
        }
        EXPECT_EQ(lit, step.lit);
    }
}

// The log line counts the fraction of the keep-warm time left, not seconds.
TEST(Grill, TheCountdownLogsTheRemainingFraction) {
    KitchenWorld k;
    host::LogCapture logs;
    k.pattyOnGrill();
    k.waitSeconds(3.5);
    std::vector<std::string> countdown;
    for (const std::string& m : logs.messages())
        if (m.starts_with("Time to OverBurn: ")) countdown.push_back(m);
    ASSERT_FALSE(countdown.empty());
    EXPECT_EQ(countdown.front(), "Time to OverBurn: 0.996");  // one frame of 5 s gone
}

TEST(Grill, ACookedItemDraggedToThePlateLandsAndFreesTheGrill) {
    KitchenWorld k;
    k.pattyOnGrill();
    k.waitSeconds(3.1);
    host::LogCapture logs;
    k.pickUpAndCarry("Patty", k.positionOf("Plate") + host::Vec3{0.3f, 0, 0});
    host::Object& item = k.object("Patty");
    EXPECT_EQ(item.tag(), "deliveryQueueItem");
    EXPECT_EQ(item.parent(), &k.object("Plate"));
    EXPECT_TRUE(near(item.position(), k.positionOf("Plate") + host::Vec3{0, 0, -0.1f}));
    EXPECT_FALSE(item.require<host::MeshCollider>().enabled);
    EXPECT_EQ(MainGameController::deliveryQueueItemsContent, std::vector<std::int32_t>{2});
    EXPECT_TRUE(k.grill().isEmpty);
    EXPECT_FALSE(k.grill().isWarm);
    EXPECT_FALSE(k.grill().isOn);
    // Landed in the frame of the release, the last one run.
    EXPECT_TRUE(logs.contains("Landed on Plate in: " + host::formatFloat(k->time().time())))
        << testing::PrintToString(logs.messages());

    // The grill takes the next raw item at once.
    k.waitSeconds(1.0);
    k.pattyOnGrill();
    EXPECT_EQ(k.count("Patty-RAW"), 1);
    EXPECT_TRUE(k.grill().isOn);
}

TEST(Grill, ACookedItemOnThePlateNeverBurns) {
    KitchenWorld k;
    k.pattyOnGrill();
    k.waitSeconds(3.1);
    k.pickUpAndCarry("Patty", k.positionOf("Plate"));
    host::LogCapture logs;
    k.waitSeconds(10.0);
    EXPECT_EQ(k.object("Patty").tag(), "deliveryQueueItem");
    EXPECT_FALSE(k.object("Patty").require<ProductMover>().isOverburned);
    EXPECT_TRUE(logs.containsSubstring("Time to OverBurn: ")) << "its countdown goes on, to no effect";
}

struct SecondDragCase {
    float plateY;
    bool lands;
    friend void PrintTo(const SecondDragCase& c, std::ostream* os) {
        *os << "plate " << c.plateY << " away, " << (c.lands ? "lands" : "back to the grill");
    }
};
class CookedItemReach : public testing::TestWithParam<SecondDragCase> {};

// Unlike the first drop, a cooked item exactly at the reach still lands.
TEST_P(CookedItemReach, LandsWhenAtMostTheReachAwayElseGoesBackToTheGrill) {
    KitchenWorld k;
    k.pattyOnGrill();
    k.waitSeconds(3.1);
    k.object("Plate").setPosition({0, GetParam().plateY, -0.5f});
    k.pressOn("Patty");
    k.moveTo(screenCentre);
    ASSERT_EQ(k.positionOf("Patty"), heldAtCentre);
    k.release();
    k.frame();
    host::Object& item = k.object("Patty");
    if (GetParam().lands) {
        EXPECT_EQ(item.tag(), "deliveryQueueItem");
        EXPECT_EQ(MainGameController::deliveryQueueItems, 1);
    } else {
        EXPECT_EQ(item.tag(), "ingredient");
        EXPECT_EQ(item.parent(), &k.object("Grill"));
        EXPECT_TRUE(near(item.position(), k.positionOf("Grill") + host::Vec3{0, 0.75f, -0.1f}));
        EXPECT_EQ(MainGameController::deliveryQueueItems, 0);
    }
}
INSTANTIATE_TEST_SUITE_P(Grill, CookedItemReach,
                         testing::Values(SecondDragCase{1.0f, true}, SecondDragCase{1.01f, false}));

TEST(Grill, ACookedItemPutBackOnTheGrillCanBePickedUpAgain) {
    KitchenWorld k;
    k.pattyOnGrill();
    k.waitSeconds(3.1);
    k.pickUpAndCarry("Patty", {0, -1, -0.5f});
    ASSERT_EQ(k.object("Patty").parent(), &k.object("Grill"));
    k.frame();
    EXPECT_FALSE(IngredientsController::itemIsInHand);
    k.pickUpAndCarry("Patty", k.positionOf("Plate"));
    EXPECT_EQ(k.object("Patty").tag(), "deliveryQueueItem");
}

TEST(Grill, ACookedItemWaitingOnTheGrillTintsThePlateWhileAnythingIsHeld) {
    KitchenWorld k;
    k.pattyOnGrill();
    k.waitSeconds(3.1);
    // Bring the plate within reach of the cooked item lying on the grill.
    k.object("Plate").setPosition(k.positionOf("Patty") + host::Vec3{0.5f, 0, 0});
    k.frame();
    EXPECT_EQ(k.colourOf("Plate"), host::Color::white()) << "nothing held";
    k.pressOn("ColaSource");
    k.frame();
    EXPECT_EQ(k.colourOf("Plate"), host::Color::grey());
}

TEST(Grill, WithAFullPlateACookedItemCannotBePickedUp) {
    KitchenWorld k;
    k.pattyOnGrill();
    for (int i = 0; i < 6; ++i) k.stack(i % 2 ? "CheeseSource" : "BunSource");
    KitchenWorld::refreshFullFlag();
    ASSERT_EQ(pattyTag(k), "ingredient");
    k.pressOn("Patty");
    EXPECT_FALSE(IngredientsController::itemIsInHand);
    k.moveToWorld({0, -1, -0.5f});
    k.release();
    EXPECT_EQ(k.object("Patty").parent(), &k.object("Grill"));
    // The press is answered: "not yet" from the grill, and the patty shakes back into place.
    EXPECT_EQ(k.object("Grill").require<host::AudioSource>().clip, k.object("Grill").require<GrillController>().notYetSfx);
    k.waitSeconds(0.4);
    EXPECT_TRUE(near(k.positionOf("Patty"), k.positionOf("Grill") + host::Vec3{0, 0.75f, -0.1f}));
}

TEST(Grill, TheLightShowsIdleWhileFryingThenWarmThenBurnt) {
    KitchenWorld k;
    auto light = [&] { return k.object("Grill/Light").require<host::Renderer>().sharedMaterial(); };
    const auto& mats = k.grill().statusMat;
    k.frame();
    EXPECT_EQ(light(), mats[0]);
    k.pattyOnGrill();
    k.waitSeconds(1.0);
    EXPECT_EQ(light(), mats[0]) << "frying looks like an empty grill";
    k.waitSeconds(2.2);
    EXPECT_EQ(light(), mats[1]);
    k.waitSeconds(5.0);
    EXPECT_EQ(light(), mats[2]);
}

// A patty is small and flat: anywhere on the grill slot takes the press, even its far end.
TEST(Grill, AnItemOnTheGrillIsPressedAnywhereOnTheSlot) {
    for (host::Vec3 offset : {host::Vec3{0.7f, 0, 0}, host::Vec3{-0.7f, 0.1f, 0}, host::Vec3{0, 1.0f, 0}}) {
        KitchenWorld k;
        k.pattyOnGrill();
        k.waitSeconds(3.1);
        ASSERT_EQ(pattyTag(k), "ingredient");
        k.press(k.screenPointOfWorld(k.positionOf("Grill") + offset));
        EXPECT_TRUE(IngredientsController::itemIsInHand) << offset.x << ", " << offset.y;
        k.moveToWorld(k.positionOf("Plate"));
        k.release();
        EXPECT_EQ(MainGameController::deliveryQueueItems, 1) << offset.x << ", " << offset.y;
    }
}

// A press on a patty still cooking is answered: it shakes, the grill says "not yet", and it
// cooks on where it lies.
TEST(Grill, APressOnAPattyNotReadyShakesItWithANotYetSound) {
    KitchenWorld k;
    k.pattyOnGrill();
    k.waitSeconds(1.0);
    const host::Vec3 spot = k.positionOf("Grill") + host::Vec3{0, 0.75f, -0.1f};
    ASSERT_TRUE(near(k.positionOf("Patty-RAW"), spot));
    k.press(k.screenPointOfWorld(k.positionOf("Grill")));  // the grill's body, below the patty
    auto& audio = k.object("Grill").require<host::AudioSource>();
    EXPECT_EQ(audio.clip, k.grill().notYetSfx);
    EXPECT_TRUE(audio.isPlaying());
    EXPECT_FALSE(IngredientsController::itemIsInHand);
    k.frames(3);
    EXPECT_FALSE(near(k.positionOf("Patty-RAW"), spot));  // shaking
    k.release();
    k.waitSeconds(0.4);
    EXPECT_TRUE(near(k.positionOf("Patty-RAW"), spot));
    EXPECT_EQ(pattyTag(k), "rawIngredient");
    k.waitSeconds(2.0);
    EXPECT_EQ(pattyTag(k), "ingredient");  // cooked on time all the same
}

// Calmer motion: the patty pressed too early stays still; the "not yet" sound still answers.
TEST(Grill, WithCalmerMotionAPattyPressedTooEarlyDoesNotShake) {
    KitchenWorld k;
    player_preferences::calmMotion = true;
    k.pattyOnGrill();
    k.waitSeconds(1.0);
    const host::Vec3 spot = k.positionOf("Grill") + host::Vec3{0, 0.75f, -0.1f};
    k.press(k.screenPointOfWorld(k.positionOf("Grill")));
    EXPECT_EQ(k.object("Grill").require<host::AudioSource>().clip, k.grill().notYetSfx);
    for (int i = 0; i < 5; ++i) {
        k.frame();
        EXPECT_TRUE(near(k.positionOf("Patty-RAW"), spot));
    }
    k.release();
    player_preferences::calmMotion = false;
}
