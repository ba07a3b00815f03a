// Burnt ingredients: dragged into the trash bin at a cost, or back onto the grill.
#include <gtest/gtest.h>

#include "common/text_mesh_controller.h"
#include "kitchen/trash_bin_controller.h"
#include "kitchen_world.h"

using kitchen_test::heldAtCentre;
using kitchen_test::KitchenWorld;
using kitchen_test::near;
using kitchen_test::screenCentre;

namespace {
// A patty left on the grill until it has burnt (3 s cooking, 5 s keep-warm).
void burnAPatty(KitchenWorld& k) {
    // The asserts in this helper need it to return void, and a failed one leaves only the helper,
    // not the calling test. The wait of 8.2 s is the 3 s of cooking and the 5 s of keep-warm plus
    // 0.2 s of margin, with nothing held, as holding an item stops the countdown.
    k.pattyOnGrill();
    k.waitSeconds(8.2);
    ASSERT_EQ(k.object("Patty").tag(), "overburnedIngredient");
}
const host::TextureRef& binPicture(KitchenWorld& k) {
    return k.object("TrashBin").require<host::Renderer>().sharedMaterial()->mainTexture;
}
// Gives the first text still alive, or null, so a test can also use it to show that no charge was
// announced. Objects already destroyed are skipped.
const TextMeshController* floatingText(KitchenWorld& k) {
    for (host::Object* o : k->allObjects())
        if (auto* t = o->get<TextMeshController>(); t && !o->isDestroyed()) return t;
    return nullptr;
}
}  // namespace

TEST(Discard, ThrowingABurntItemAwayCostsFifteenEvenBelowZero) {
    KitchenWorld k;
    burnAPatty(k);
    // Let go 0.3 to the side of the bin, so the text's place below shows that it is set from the
    // bin and not from where the item was dropped.
    k.pickUpAndCarry("Patty", k.positionOf("TrashBin") + host::Vec3{0.3f, 0, 0});
    k.frame();
    EXPECT_EQ(k.count("Patty"), 0);
    // The money starts at 0 and is not stopped there: 0 - 15 = -15.
    EXPECT_EQ(MainGameController::totalMoneyMade, -15);
    const TextMeshController* text = floatingText(k);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->myText, "- $15");
    EXPECT_TRUE(near(text->object().position(), k.positionOf("TrashBin") + host::Vec3{0, 0, -0.8f}, 0.05f));
    EXPECT_EQ(k.object("TrashBin").require<host::AudioSource>().clip->path, "sounds/delete.wav");
}

// Whatever burnt while the guide held the level, throwing it away costs nothing then.
TEST(Discard, ThrowingAwayWhileTheLevelIsHeldIsFree) {
    KitchenWorld k;
    burnAPatty(k);
    // The hold begins only once the patty has burnt, because the keep-warm countdown waits while
    // the level is held. The count is shared state outside the world, so it is lowered again
    // below.
    ++levelState.clockHolds;
    k.pickUpAndCarry("Patty", k.positionOf("TrashBin") + host::Vec3{0.3f, 0, 0});
    k.frame();
    --levelState.clockHolds;
    EXPECT_EQ(k.count("Patty"), 0);
    EXPECT_EQ(MainGameController::totalMoneyMade, 0);
    EXPECT_EQ(floatingText(k), nullptr);
    EXPECT_TRUE(k.object("Grill").require<GrillController>().isEmpty);
}

TEST(Discard, EachThrowAwayTakesTheTrashLossFromTheMoneyMade) {
    KitchenWorld k;
    MainGameController::totalMoneyMade = 100;
    burnAPatty(k);
    k.pickUpAndCarry("Patty", k.positionOf("TrashBin"));
    k.waitSeconds(1.0);
    burnAPatty(k);
    k.pickUpAndCarry("Patty", k.positionOf("TrashBin"));
    // Two throws at 15 each: 100 - 15 - 15 = 70.
    EXPECT_EQ(MainGameController::totalMoneyMade, 70);
}

TEST(Discard, AfterAThrowAwayTheGrillIsEmptyShowsIdleAndTakesANewRawItem) {
    KitchenWorld k;
    burnAPatty(k);
    k.pickUpAndCarry("Patty", k.positionOf("TrashBin"));
    k.frame();
    GrillController& g = k.grill();
    EXPECT_TRUE(g.isEmpty);
    EXPECT_FALSE(g.isWarm);
    EXPECT_FALSE(g.isOn);
    EXPECT_FALSE(g.isOverburned);
    // A frying grill shows this same idle light, so the flags above are needed to tell that the
    // grill is really free.
    EXPECT_EQ(k.object("Grill/Light").require<host::Renderer>().sharedMaterial(), g.statusMat[0]);
    k.pattyOnGrill();
    // A raw item dropped on a grill that is still taken is lost, which would leave a count of 0
    // here.
    EXPECT_EQ(k.count("Patty-RAW"), 1);
    EXPECT_TRUE(g.isOn);
}

struct BinReachCase {
    float binY;  // the burnt item is let go at (0, 0, -0.5); the bin stands at (0, binY, -0.5)
    bool thrownAway;
    friend void PrintTo(const BinReachCase& c, std::ostream* os) {
        *os << "bin " << c.binY << " away, " << (c.thrownAway ? "thrown away" : "back to the grill");
    }
};
class BurntItemReach : public testing::TestWithParam<BinReachCase> {};

// Item and bin differ only in y, so binY is the whole distance between them. The reach includes
// its end: 1.0 is thrown away and 1.1 goes back, whereas a raw item let go exactly 1.0 from the
// grill is lost.
TEST_P(BurntItemReach, IsThrownAwayWhenAtMostTheReachAwayElseGoesBackBurnt) {
    KitchenWorld k;
    burnAPatty(k);
    k.object("TrashBin").setPosition({0, GetParam().binY, -0.5f});
    k.pressOn("Patty");
    k.moveTo(screenCentre);
    ASSERT_EQ(k.positionOf("Patty"), heldAtCentre);
    auto& bin = k.object("TrashBin").require<TrashBinController>();
    // Checked before the release: the picture follows the held item, state[1] within reach and
    // state[0] outside it.
    EXPECT_EQ(binPicture(k), bin.state[GetParam().thrownAway ? 1 : 0]) << "the door shows whether it is in reach";
    k.release();
    k.frame();
    if (GetParam().thrownAway) {
        EXPECT_EQ(k.count("Patty"), 0);
        EXPECT_EQ(MainGameController::totalMoneyMade, -15);
    } else {
        host::Object& item = k.object("Patty");
        EXPECT_EQ(item.tag(), "overburnedIngredient");
        EXPECT_EQ(item.parent(), &k.object("Grill"));
        EXPECT_TRUE(near(item.position(), k.positionOf("Grill") + host::Vec3{0, 0.75f, -0.1f}));
        EXPECT_EQ(MainGameController::totalMoneyMade, 0);
        EXPECT_TRUE(k.grill().isOverburned) << "the grill stays blocked";
        EXPECT_FALSE(k.grill().isEmpty);
    }
}
INSTANTIATE_TEST_SUITE_P(Discard, BurntItemReach,
                         testing::Values(BinReachCase{1.0f, true}, BinReachCase{1.1f, false}));

TEST(Discard, ABurntItemPutBackCanBeThrownAwayLater) {
    KitchenWorld k;
    burnAPatty(k);
    // Let go away from the bin, the item returns to the grill and must still accept a second drag.
    k.pickUpAndCarry("Patty", {0, -1, -0.5f});
    k.frame();
    k.pickUpAndCarry("Patty", k.positionOf("TrashBin"));
    k.frame();
    EXPECT_EQ(k.count("Patty"), 0);
    EXPECT_EQ(MainGameController::totalMoneyMade, -15);
}

TEST(Discard, WithAFullPlateABurntItemCannotBePickedUp) {
    KitchenWorld k;
    burnAPatty(k);
    // Three buns and three cheeses in turn make the six items that fill the plate; the full flag
    // is then refreshed before the press that depends on it.
    for (int i = 0; i < 6; ++i) k.stack(i % 2 ? "CheeseSource" : "BunSource");
    KitchenWorld::refreshFullFlag();
    k.pickUpAndCarry("Patty", k.positionOf("TrashBin"));
    k.frame();
    EXPECT_EQ(k.count("Patty"), 1);
    EXPECT_EQ(MainGameController::totalMoneyMade, 0);
    EXPECT_TRUE(k.grill().isOverburned);
}

TEST(Discard, ABurntItemCannotBePickedUpWhileSomethingElseIsHeld) {
    KitchenWorld k;
    burnAPatty(k);
    k.pressOn("ColaSource");
    k.pressOn("Patty");  // a second press while the cola is held
    k.moveToWorld(k.positionOf("TrashBin"));
    k.release();
    k.frame();
    EXPECT_EQ(k.count("Patty"), 1);
    // No charge also shows that the cola let go over the bin costs nothing.
    EXPECT_EQ(MainGameController::totalMoneyMade, 0);
}
