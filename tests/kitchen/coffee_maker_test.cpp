// Raw side requests on the coffee maker: processing, the prepared one's second drag, and the
// machine's light and pouring effect.
#include <gtest/gtest.h>

#include "customers/customer_controller.h"
#include "kitchen_world.h"

using kitchen_test::heldAtCentre;
using kitchen_test::KitchenWorld;
using kitchen_test::near;
using kitchen_test::screenCentre;

namespace {
// Drives the kitchen with presses, moves and releases and follows one coffee through its tags. A
// raw one let go within reach of a free machine is processed for five seconds of game time and
// becomes a sideRequest; pressing that makes it a deliverySideRequest until release. The release
// then sends it back to the machine, hands it to a customer, or loses it when the scene has no
// customers. The machine's isOn covers the processing alone, while isEmpty stays false until the
// prepared item has left.
constexpr host::Vec3 processingSpot{0.15f, -0.45f, -0.1f};
// Both spots are offsets from the machine's position. They differ, so a returned item can be told
// from one that never left.
constexpr host::Vec3 returnSpot{0.35f, -0.35f, -0.1f};

// Let go 0.3 beside the machine's centre: within the reach of 1, yet away from processingSpot, so
// the item has to be moved there by the drop.
void coffeeOnMachine(KitchenWorld& k) { k.carry("CoffeeSource", k.positionOf("CoffeeMaker") + host::Vec3{0.3f, 0, 0}); }
// 5.1 s is just past the processing time. A failed ASSERT leaves only this helper, and the calling
// test runs on.
void preparedCoffee(KitchenWorld& k) {
    coffeeOnMachine(k);
    k.waitSeconds(5.1);
    ASSERT_EQ(k.object("Coffee-RAW").tag(), "sideRequest");
}
// Works before and after processing, because the item keeps its name and only its tag changes.
SideRequestMover& coffee(KitchenWorld& k) { return k.object("Coffee-RAW").require<SideRequestMover>(); }
// Gives all customers the same wish, so a test need not care which of them is served. The main
// order is left open and the drink-only flag cleared.
void makeCustomersWant(KitchenWorld& k, std::int32_t wish) {
    for (host::Object* o : k->findAllWithTag("customer")) {
        auto& c = o->require<CustomerController>();
        c.customerSideReq = wish;
        c.isOnlyAskingForDrink = false;
        c.mainOrderIsFulfilled = false;
    }
}
}  // namespace

TEST(CoffeeMaker, ARawSideRequestWithinReachIsPreparedInFiveSecondsAndShownSmaller) {
    KitchenWorld k;
    k.pressOn("CoffeeSource");
    // Read while the item is held, because the drop makes it smaller: the scale on the machine is
    // this one divided by 1.5.
    const host::Vec3 heldScale = k.object("Coffee-RAW").lossyScale();
    k.moveToWorld(k.positionOf("CoffeeMaker") + host::Vec3{0.3f, 0, 0});
    k.release();
    host::Object& item = k.object("Coffee-RAW");
    EXPECT_EQ(item.parent(), &k.object("CoffeeMaker"));
    EXPECT_TRUE(near(item.position(), k.positionOf("CoffeeMaker") + processingSpot));
    EXPECT_TRUE(near(item.lossyScale(), heldScale / 1.5f));
    EXPECT_TRUE(k.coffeeMaker().isOn);
    EXPECT_FALSE(k.coffeeMaker().isEmpty);
    EXPECT_EQ(k.object("CoffeeMaker").require<host::AudioSource>().clip->path, "sounds/process.wav");

    // 4.9 s and then 0.2 s more put the end of processing between 4.9 and 5.1 s.
    k.waitSeconds(4.9);
    EXPECT_EQ(item.tag(), "rawSideRequest");
    EXPECT_TRUE(coffee(k).isProcessing);
    k.waitSeconds(0.2);
    EXPECT_EQ(item.tag(), "sideRequest");
    EXPECT_EQ(item.name(), "Coffee-RAW") << "the name keeps its suffix";
    EXPECT_TRUE(coffee(k).isProcessed);
    EXPECT_FALSE(coffee(k).isProcessing);
    EXPECT_FALSE(k.coffeeMaker().isOn);
    // Off but not empty: the prepared item still takes up the machine.
    EXPECT_FALSE(k.coffeeMaker().isEmpty);
    EXPECT_EQ(item.require<host::Renderer>().sharedMaterial(), coffee(k).beforeAfterMat[1]);
    EXPECT_FALSE(coffee(k).target);
}

struct MachineReachCase {
    float machineY;  // the raw side request is let go at (0, 0, -0.5); the machine at (0, machineY, -0.5)
    bool prepared;
    friend void PrintTo(const MachineReachCase& c, std::ostream* os) {
        *os << "machine " << c.machineY << " away, " << (c.prepared ? "prepared" : "lost");
    }
};
class RawSideRequestReach : public testing::TestWithParam<MachineReachCase> {};

TEST_P(RawSideRequestReach, IsPreparedOnlyWhenStrictlyWithinReach) {
    KitchenWorld k;
    // The machine differs from the release point in y alone, so machineY is the whole distance. At
    // 0.9 the item is taken; at exactly 1.0 it is not.
    k.object("CoffeeMaker").setPosition({0, GetParam().machineY, -0.5f});
    k.pressOn("CoffeeSource");
    k.moveTo(screenCentre);
    // Has to hold exactly, since the 1.0 case turns on equality and a small offset would change
    // its result.
    ASSERT_EQ(k.positionOf("Coffee-RAW"), heldAtCentre);
    k.release();
    // A lost item is still in the scene until the frame ends, so it is counted only after this
    // step.
    k.frame();
    EXPECT_EQ(k.count("Coffee-RAW"), GetParam().prepared ? 1 : 0);
    EXPECT_EQ(k.coffeeMaker().isOn, GetParam().prepared);
}
INSTANTIATE_TEST_SUITE_P(CoffeeMaker, RawSideRequestReach,
                         testing::Values(MachineReachCase{0.9f, true}, MachineReachCase{1.0f, false}));

TEST(CoffeeMaker, PausingTheGameStopsProcessing) {
    KitchenWorld k;
    coffeeOnMachine(k);
    k.waitSeconds(2.0);
    k->time().setTimeScale(0);
    k.frames(500);
    k->time().setTimeScale(1);
    // 2.0 + 2.9 = 4.9 s of game time, still short of five. The 500 frames at scale zero add
    // nothing, or the item would be ready here.
    k.waitSeconds(2.9);
    EXPECT_EQ(k.object("Coffee-RAW").tag(), "rawSideRequest");
    k.waitSeconds(0.2);
    EXPECT_EQ(k.object("Coffee-RAW").tag(), "sideRequest");
}

TEST(CoffeeMaker, ARawSideRequestDroppedOnABusyMachineIsLostAndTheMachineTurnsWhite) {
    KitchenWorld k;
    coffeeOnMachine(k);
    k.waitSeconds(1.0);
    // From here two items share the name Coffee-RAW. The count of 1 below means that the second is
    // gone and the first still there.
    k.pressOn("CoffeeSource");
    k.moveToWorld(k.positionOf("CoffeeMaker") + host::Vec3{0.2f, 0, 0});
    // Grey must be seen before the release, or the check for white afterwards would prove nothing.
    ASSERT_EQ(k.colourOf("CoffeeMaker"), host::Color::grey());
    k.release();
    k.frame();
    EXPECT_EQ(k.count("Coffee-RAW"), 1);
    EXPECT_EQ(k.colourOf("CoffeeMaker"), host::Color::white());
}

TEST(CoffeeMaker, TheLightAndThePouringFollowTheProcessing) {
    KitchenWorld k;
    auto light = [&] { return k.object("CoffeeMaker/Light").require<host::Renderer>().sharedMaterial(); };
    // Looked up anew at each call, because the effect comes and goes with the processing.
    auto pouring = [&] { return k.find("Pour") != nullptr; };
    const auto& mats = k.coffeeMaker().statusMat;
    k.frame();
    EXPECT_EQ(light(), mats[0]);
    EXPECT_FALSE(pouring());
    coffeeOnMachine(k);
    k.frame();
    EXPECT_EQ(light(), mats[1]);
    EXPECT_TRUE(pouring());
    k.waitSeconds(5.1);
    // The coffee is still on the machine here, so the light follows the processing and not whether
    // the machine is occupied.
    EXPECT_EQ(light(), mats[0]);
    EXPECT_FALSE(pouring());
}

TEST(CoffeeMaker, APreparedSideRequestWaitsUnchanged) {
    KitchenWorld k;
    preparedCoffee(k);
    const host::Vec3 at = k.positionOf("Coffee-RAW");
    k.waitSeconds(60.0);
    EXPECT_EQ(k.object("Coffee-RAW").tag(), "sideRequest");
    EXPECT_TRUE(near(k.positionOf("Coffee-RAW"), at));
    EXPECT_FALSE(k.coffeeMaker().isEmpty);
}

TEST(CoffeeMaker, APreparedSideRequestReleasedFarFromCustomersReturnsToTheMachine) {
    KitchenWorld k("scenes/kitchen_with_customers.json");
    // The customers want just this coffee, so distance alone keeps it from being delivered.
    makeCustomersWant(k, 1);
    preparedCoffee(k);
    k.pressOn("Coffee-RAW");
    EXPECT_EQ(k.object("Coffee-RAW").tag(), "deliverySideRequest");
    EXPECT_TRUE(SideRequestsController::canDeliverSideRequest);
    k.moveToWorld({6, 0, -0.5f});
    // The flag tells that a prepared item is being held, not that a customer is near: it stays
    // true far away from them.
    EXPECT_TRUE(SideRequestsController::canDeliverSideRequest);
    k.release();
    host::Object& item = k.object("Coffee-RAW");
    EXPECT_EQ(item.tag(), "sideRequest");
    // The flag is static and shared by all items, so the release has to clear it even when nothing
    // was delivered.
    EXPECT_FALSE(SideRequestsController::canDeliverSideRequest);
    EXPECT_EQ(item.parent(), &k.object("CoffeeMaker"));
    EXPECT_TRUE(near(item.position(), k.positionOf("CoffeeMaker") + returnSpot));
    EXPECT_FALSE(k.coffeeMaker().isEmpty);

    // Lying on the machine it does not grey it while something else is held: the machine shows
    // grey only while a drink is held over it. It can be picked up again.
    EXPECT_EQ(k.colourOf("CoffeeMaker"), host::Color::white());
    k.frame();
    k.pressOn("BunSource");
    k.frame();
    EXPECT_EQ(k.colourOf("CoffeeMaker"), host::Color::white());
    k.moveToWorld(k.positionOf("CoffeeMaker"));
    EXPECT_EQ(k.colourOf("CoffeeMaker"), host::Color::white());
    k.release();
    k.frame();
    EXPECT_EQ(k.colourOf("CoffeeMaker"), host::Color::white());
    // A returned item must be as good as a fresh one: it takes a press and changes its tag again.
    k.pressOn("Coffee-RAW");
    EXPECT_EQ(k.object("Coffee-RAW").tag(), "deliverySideRequest");
}

TEST(CoffeeMaker, APreparedSideRequestReleasedWithNoCustomerInTheSceneFreesTheMachine) {
    KitchenWorld k;
    preparedCoffee(k);
    // With no customer to measure a distance to, the item is not returned as in the test above. It
    // is lost, and the machine is free at once.
    k.pickUpAndCarry("Coffee-RAW", {0, 3, -0.5f});
    EXPECT_TRUE(k.coffeeMaker().isEmpty);
    EXPECT_FALSE(SideRequestsController::canDeliverSideRequest);
    EXPECT_EQ(k.colourOf("CoffeeMaker"), host::Color::white());
    k.frame();
    EXPECT_EQ(k.count("Coffee-RAW"), 0);
}

struct HandOverCase {
    std::int32_t wish;  // the customers' wanted side-request index; the coffee is index 1
    bool fulfilled;
    friend void PrintTo(const HandOverCase& c, std::ostream* os) { *os << "customer wants " << c.wish; }
};
class PreparedHandOver : public testing::TestWithParam<HandOverCase> {};

// Right or wrong, the hand-over frees the machine at once; the item goes 0.05 s later.
TEST_P(PreparedHandOver, FreesTheMachineAtOnceAndTheItemVanishesShortlyAfter) {
    KitchenWorld k("scenes/kitchen_with_customers.json");
    makeCustomersWant(k, GetParam().wish);
    preparedCoffee(k);
    // Created after the coffee is prepared and before the release, so it holds the messages of the
    // hand-over.
    host::LogCapture logs;
    k.pressOn("Coffee-RAW");
    k.moveToWorld({0, 3, -0.5f});
    k.frame();
    k.release();
    EXPECT_TRUE(k.coffeeMaker().isEmpty);
    EXPECT_FALSE(SideRequestsController::canDeliverSideRequest);
    EXPECT_EQ(k.count("Coffee-RAW"), 1) << "still there in the frame of the release";
    auto customers = k->findAllWithTag("customer");
    ASSERT_EQ(customers.size(), 2u);
    // Of the two customers the last in the list is the one served at this drop point, so its name
    // is expected in the log.
    const auto& last = customers.back()->require<CustomerController>();
    EXPECT_TRUE(logs.contains(last.object().name() + " received a side-request, ID: 1 - Original request ID was: " +
                              std::to_string(GetParam().wish)))
        << testing::PrintToString(logs.messages());
    // A wrong item is received and logged as well; only a wish equal to the coffee's index 1
    // counts as fulfilled.
    EXPECT_EQ(last.sideRequestIsFulfilled, GetParam().fulfilled);
    // Just past the 0.05 s delay, after which the item must be gone whether it was wanted or not.
    k.waitSeconds(0.06);
    EXPECT_EQ(k.count("Coffee-RAW"), 0);
}
INSTANTIATE_TEST_SUITE_P(CoffeeMaker, PreparedHandOver,
                         testing::Values(HandOverCase{1, true}, HandOverCase{0, false}));

TEST(CoffeeMaker, APressOnASourceNeverPicksUpAPreparedSideRequest) {
    KitchenWorld k;
    preparedCoffee(k);
    k.tapOn("CoffeeSource");
    // An item taken from the source has the same name as the prepared one. The frame lets the
    // tapped one, lost on the busy machine, disappear before the lookup by name.
    k.frame();
    EXPECT_EQ(k.object("Coffee-RAW").tag(), "sideRequest");
    EXPECT_EQ(k.object("Coffee-RAW").parent(), &k.object("CoffeeMaker"));
}
