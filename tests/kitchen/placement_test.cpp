// Ready items on the serving plate: reach, stacking, the queue, and the tint rule.
#include <gtest/gtest.h>

#include "kitchen_world.h"

using kitchen_test::heldAtCentre;
using kitchen_test::KitchenWorld;
using kitchen_test::near;
using kitchen_test::screenCentre;

// The sixth item is five steps after the first. Its offset goes from (0, 0, -0.1) to (0, 1.75,
// -1.1), which averages 0.35 up and 0.2 nearer in z for each step.
TEST(Placement, TheFirstItemStandsJustInFrontOfThePlateAndTheSixthHighAbove) {
    KitchenWorld k;
    const host::Vec3 plate = k.positionOf("Plate");
    k.stack("BunSource");
    // The reference is taken while there is a single bun; later three objects bear this name and a
    // lookup could not tell them apart.
    host::Object& first = k.object("Bun");
    EXPECT_TRUE(near(first.position(), plate + host::Vec3{0, 0, -0.1f}));
    EXPECT_EQ(first.parent(), &k.object("Plate"));
    // Landing switches the mover off, which is why a stacked item no longer answers the pointer.
    EXPECT_FALSE(first.require<ProductMover>().enabled());
    for (int i = 1; i < 6; ++i) k.stack(i % 2 ? "CheeseSource" : "BunSource");
    auto stacked = k->findAllWithTag("deliveryQueueItem");
    ASSERT_EQ(stacked.size(), 6u);
    // Taking back() as the sixth item relies on the tag search listing the items in the order they
    // were made.
    EXPECT_TRUE(near(stacked.back()->position(), plate + host::Vec3{0, 1.75f, -1.1f}));
    EXPECT_EQ(MainGameController::deliveryQueueItems, 6);
}

TEST(Placement, TheQueueListsIngredientIdsInLandingOrder) {
    KitchenWorld k;
    k.stack("CheeseSource");
    k.stack("BunSource");
    // The cheese (3) lands before the bun (1), so a queue sorted by ID would give {1, 3} and fail.
    EXPECT_EQ(MainGameController::deliveryQueueItemsContent, (std::vector<std::int32_t>{3, 1}));
    EXPECT_EQ(MainGameController::deliveryQueueItems, 2);
}

TEST(Placement, AReadyItemReleasedFarFromThePlateIsLostAtNoCost) {
    KitchenWorld k;
    // Starting from 40 rather than zero lets both a penalty and a reset of the money show up.
    MainGameController::totalMoneyMade = 40;
    k.carry("BunSource", k.positionOf("Plate") + host::Vec3{3, 0, 0});
    k.frame();
    EXPECT_EQ(k.count("Bun"), 0);
    EXPECT_EQ(MainGameController::deliveryQueueItems, 0);
    EXPECT_EQ(MainGameController::totalMoneyMade, 40);
}

// A ready item must be strictly nearer than 1.0 to the plate.
struct ReachCase {
    // The plate and the item share x and z, so the 3D distance between them is simply plateY.
    float plateY;  // the item is let go at (0, 0, -0.5); the plate stands at (0, plateY, -0.5)
    bool lands;
    friend void PrintTo(const ReachCase& c, std::ostream* os) {
        *os << "plate " << c.plateY << " away, " << (c.lands ? "lands" : "lost");
    }
};
class ReadyItemReach : public testing::TestWithParam<ReachCase> {};

TEST_P(ReadyItemReach, LandsOnlyWhenStrictlyWithinReach) {
    KitchenWorld k;
    k.object("Plate").setPosition({0, GetParam().plateY, -0.5f});
    k.pressOn("BunSource");
    // The screen's centre maps to world (0, 0) without rounding, which the case at exactly 1.0
    // depends on.
    k.moveTo(screenCentre);
    // Compared exactly and not with near(): a rounding error in the position could push the 1.0
    // case to either side of the limit and make its result meaningless.
    ASSERT_EQ(k.positionOf("Bun"), heldAtCentre) << "exactly 1.0 must be exactly 1.0";
    k.release();
    k.frame();
    EXPECT_EQ(k.count("Bun"), GetParam().lands ? 1 : 0);
    EXPECT_EQ(MainGameController::deliveryQueueItems, GetParam().lands ? 1 : 0);
}
// 0.99 and 1.01 bracket the limit, and 1.0 itself must be lost, which pins the comparison to "less
// than" rather than "less than or equal".
INSTANTIATE_TEST_SUITE_P(Placement, ReadyItemReach,
                         testing::Values(ReachCase{0.99f, true}, ReachCase{1.0f, false}, ReachCase{1.01f, false}));

TEST(Placement, AHeldReadyItemGreysThePlateOnlyWithinReach) {
    KitchenWorld k;
    const host::Vec3 plate = k.positionOf("Plate");
    k.pressOn("BunSource");
    // The reach is a 3D distance, so depth counts as well: with 0.8 across, the plate may be at
    // most 0.6 away in z from the held item (0.64 + 0.36 = 1). The 1.2 used next is out of reach
    // at any depth.
    k.moveToWorld(plate + host::Vec3{0.8f, 0, 0});
    EXPECT_EQ(k.colourOf("Plate"), host::Color::grey());
    k.moveToWorld(plate + host::Vec3{1.2f, 0, 0});
    EXPECT_EQ(k.colourOf("Plate"), host::Color::white());
    // Coming back shows that the tint follows the distance on each move, and it leaves the bun
    // where the release will land it.
    k.moveToWorld(plate + host::Vec3{0.5f, 0, 0});
    EXPECT_EQ(k.colourOf("Plate"), host::Color::grey());
    k.release();
    EXPECT_EQ(k.colourOf("Plate"), host::Color::white()) << "the landing clears the grey";
}

TEST(Placement, AStackedItemIgnoresThePointer) {
    KitchenWorld k;
    k.stack("BunSource");
    const host::Vec3 before = k.positionOf("Bun");
    // The press is not aimed at the bun. A mover that still followed the pointer would carry it
    // along from wherever it lies.
    k.press(k.screenPointOfWorld({-4, -1, 0}));
    k.moveToWorld({-5, -2, 0});
    k.release();
    EXPECT_TRUE(near(k.positionOf("Bun"), before));
}

namespace {
int puffs(KitchenWorld& k) { return k.count("Puff"); }
// A puff that is not there, one without an audio source and one without a clip all give false, so
// the test fails instead of crashing. The sound must be asked for while the puff is alive, since
// it plays on the puff itself.
bool puffSounded(KitchenWorld& k) {
    host::Object* puff = k.find("Puff");
    auto* audio = puff ? puff->get<host::AudioSource>() : nullptr;
    return audio && audio->clip && audio->clip->path == "sounds/puff.wav" && audio->isPlaying();
}
}  // namespace

// An item that nothing takes does not vanish silently: it goes up in a puff, with a sound, where
// it was let go; the puff is gone shortly after.
TEST(Placement, AnItemNothingTakesGoesUpInAPuff) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*drop)(KitchenWorld&);
    };
    const Case cases[] = {
        {"a ready item far from the plate",
         [](KitchenWorld& k) { k.carry("BunSource", k.positionOf("Plate") + host::Vec3{3, 0, 0}); }},
        {"a raw item on a busy grill",
         [](KitchenWorld& k) {
             k.pattyOnGrill();
             // Waits out the source's cool-down so that a second patty can be taken while the
             // first is still on the grill.
             k.waitSeconds(1.0);
             k.carry("PattySource", k.positionOf("Grill") + host::Vec3{0.2f, 0, 0});
         }},
        {"a raw item far from the grill",
         [](KitchenWorld& k) { k.carry("PattySource", k.positionOf("Grill") + host::Vec3{0, -3, 0}); }},
        {"a drink with no customer", [](KitchenWorld& k) { k.carry("ColaSource", {0, 3, -0.5f}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a world of its own, so a busy grill, a cool-down or a leftover puff
        // cannot reach the next one.
        KitchenWorld k;
        c.drop(k);
        // Read right after the release with no further frame, so the puff has to appear with the
        // drop itself.
        EXPECT_EQ(puffs(k), 1);
        EXPECT_TRUE(puffSounded(k));
        k.waitSeconds(0.5);
        EXPECT_EQ(puffs(k), 0);
    }
}

TEST(Placement, AnItemThatLandsMakesNoPuff) {
    KitchenWorld k;
    k.carry("BunSource", k.positionOf("Plate"));
    // The patty comes from another source, so the bun's cool-down does not hold it back, and one
    // count covers both landings.
    k.pattyOnGrill();
    EXPECT_EQ(puffs(k), 0);
}

// A press on a source while the plate holds all it can is answered: the plate shakes and the
// source sounds "full"; no item comes out.
TEST(Placement, APressOnASourceWithAFullPlateShakesThePlateWithASound) {
    KitchenWorld k;
    for (int i = 0; i < 6; ++i) k.stack(i % 2 ? "CheeseSource" : "BunSource");
    KitchenWorld::refreshFullFlag();
    const host::Vec3 rest = k.positionOf("Plate");
    // Three stacked buns already bear this name, so the test compares with this number and not
    // with zero.
    int buns = k.count("Bun");
    k.pressOn("BunSource");
    EXPECT_EQ(k.count("Bun"), buns);
    EXPECT_FALSE(IngredientsController::itemIsInHand);
    auto& audio = k.object("BunSource").require<host::AudioSource>();
    EXPECT_EQ(audio.clip, k.object("BunSource").require<IngredientsController>().plateFullSfx);
    EXPECT_TRUE(audio.isPlaying());
    // The shake is looked at after a few frames of movement, and the finger is still down.
    k.frames(3);
    EXPECT_FALSE(near(k.positionOf("Plate"), rest));  // shaking
    k.release();
    // The shake has to end within this time and put the plate back on its old spot, not merely
    // near where the shaking stopped.
    k.waitSeconds(0.4);
    EXPECT_TRUE(near(k.positionOf("Plate"), rest));
}
