// Side-request sources and ready side requests: spawning, the delivery flag and the hand-over.
#include <gtest/gtest.h>

#include "customers/customer_controller.h"
#include "kitchen_world.h"

using kitchen_test::KitchenWorld;
using kitchen_test::near;

namespace {
// The two customers of the fixture, left one first (the scene search's order), each wanting
// `wish` (a side-request index) beside a product it has not had yet.
std::vector<CustomerController*> customersWanting(KitchenWorld& k, std::int32_t wish) {
    // The pointers are borrowed from the world: they hold only while `k` and its customers live.
    // The fields are overwritten so that the tests do not depend on the order a customer came
    // with, which is why this is called before anything is dragged.
    std::vector<CustomerController*> out;
    for (host::Object* o : k->findAllWithTag("customer")) {
        auto& c = o->require<CustomerController>();
        c.customerSideReq = wish;
        c.isOnlyAskingForDrink = false;
        c.mainOrderIsFulfilled = false;
        out.push_back(&c);
    }
    return out;
}
// Both numbers are indices counted from 0, whereas a mover's sideReqID counts from 1. The cola has
// sideReqID 1 and is logged as 0; the coffee has 2 and is logged as 1.
std::string receivedLine(const CustomerController& c, int receivedIndex, int wanted) {
    return c.object().name() + " received a side-request, ID: " + std::to_string(receivedIndex) +
           " - Original request ID was: " + std::to_string(wanted);
}
}  // namespace

TEST(SideRequests, AReadySideRequestBearsItsTemplatesNameAndRaisesTheDeliveryFlag) {
    KitchenWorld k;
    // Checked before the press as well, so that the raised flag further down is known to come from
    // this spawn.
    EXPECT_FALSE(SideRequestsController::canDeliverSideRequest);
    k.pressOn("ColaSource");
    host::Object& cola = k.object("Cola");
    EXPECT_EQ(cola.tag(), "deliverySideRequest");
    EXPECT_FALSE(cola.require<host::BoxCollider>().enabled);
    EXPECT_EQ(cola.require<SideRequestMover>().sideReqID, 1);
    // Nothing has moved the cola yet, so it stands at its spawn point, one unit nearer in z than
    // the source, like a ready ingredient.
    EXPECT_TRUE(near(cola.position(), k.positionOf("ColaSource") + host::Vec3{0, 0, -1}));
    EXPECT_TRUE(near(cola.localScale(), {0.6f, 0.9f, 0.6f})) << "keeps the template's scale";
    EXPECT_TRUE(SideRequestsController::canDeliverSideRequest);
    EXPECT_TRUE(IngredientsController::itemIsInHand);
}

TEST(SideRequests, ARawSideRequestBearsTheRawSuffixAndLeavesTheDeliveryFlagAlone) {
    KitchenWorld k;
    k.pressOn("CoffeeSource");
    host::Object& coffee = k.object("Coffee-RAW");
    // The tag, not the name, tells a raw coffee from a prepared one: after brewing it becomes
    // "sideRequest", while the object is still called "Coffee-RAW".
    EXPECT_EQ(coffee.tag(), "rawSideRequest");
    EXPECT_TRUE(coffee.require<host::BoxCollider>().enabled);
    auto& mover = coffee.require<SideRequestMover>();
    EXPECT_EQ(mover.sideReqID, 2);
    EXPECT_TRUE(mover.needsProcess);
    // Names the machine that has to process the item, as "grill" does for the patty.
    EXPECT_EQ(mover.processorTag, "coffeeMaker");
    EXPECT_FALSE(SideRequestsController::canDeliverSideRequest);
}

TEST(SideRequests, ARawSourceShowsItsOwnLookFromItsCreation) {
    KitchenWorld k;
    host::Object& source = k.object("CoffeeSource");
    // The test runs no frame and presses nothing before this check, so the look must already be in
    // place when the scene has loaded.
    EXPECT_EQ(source.require<host::Renderer>().sharedMaterial(),
              source.require<SideRequestsController>().beforeAfterMat[0]);
}

TEST(SideRequests, ASourceSpawnsWhileThePlateIsFull) {
    KitchenWorld k;
    // The flag is raised directly instead of stacking six items. It stops ready ingredients, but a
    // drink takes no place on the plate.
    MainGameController::deliveryQueueIsFull = true;
    k.pressOn("ColaSource");
    EXPECT_EQ(k.count("Cola"), 1);
}

TEST(SideRequests, ASourceCoolsDownAndWaitsForAnEmptyHand) {
    KitchenWorld k;
    k.pressOn("BunSource");
    k.pressOn("ColaSource");
    EXPECT_EQ(k.count("Cola"), 0) << "a bun is held";
    // Lets go of the bun first, since a held item alone would refuse the cola.
    k.release();
    k.tapOn("ColaSource");
    k.waitSeconds(0.5);
    k.tapOn("ColaSource");
    k.frame();
    EXPECT_EQ(k.count("Cola"), 0) << "cooling down";
    // Together with the earlier wait this makes about 1.1 s since the first tap, by when the
    // source must give again.
    k.waitSeconds(0.6);
    k.pressOn("ColaSource");
    EXPECT_EQ(k.count("Cola"), 1);
}

TEST(SideRequests, NothingSpawnsAfterTheLevelHasFinished) {
    KitchenWorld k;
    // Set once the world exists, because building it resets the level state.
    MainGameController::gameIsFinished = true;
    k.tapOn("ColaSource");
    k.tapOn("CoffeeSource");
    EXPECT_EQ(k.count("Cola") + k.count("Coffee-RAW"), 0);
}

TEST(SideRequests, TheReleaseLowersTheDeliveryFlagAndALonelySideRequestVanishes) {
    KitchenWorld k;
    k.pressOn("ColaSource");
    k.moveToWorld({0, 3, -0.5f});
    EXPECT_TRUE(SideRequestsController::canDeliverSideRequest);
    k.release();
    // Checked before the next frame runs: the flag has to fall with the release itself and not
    // with the item's later removal.
    EXPECT_FALSE(SideRequestsController::canDeliverSideRequest);
    k.frame();
    EXPECT_EQ(k.count("Cola"), 0);
}

TEST(SideRequests, OfTwoCloseCustomersOnlyTheLastFoundReceivesIt) {
    KitchenWorld k("scenes/kitchen_with_customers.json");
    auto customers = customersWanting(k, 0);
    // Guards the two index accesses below.
    ASSERT_EQ(customers.size(), 2u);
    // Created after the set-up, so that what is searched below comes from this drop.
    host::LogCapture logs;
    k.pressOn("ColaSource");
    k.moveToWorld({0, 3, -0.5f});  // between the two, within reach of both
    // Gives the customers a frame to measure their distance to the cola in its new place; the
    // flags checked next depend on it.
    k.frame();
    // Without both flags set the test would prove little, since a customer out of reach would get
    // nothing anyway.
    ASSERT_TRUE(customers[0]->isCloseEnoughToSideRequest);
    ASSERT_TRUE(customers[1]->isCloseEnoughToSideRequest);
    k.release();
    // customers[1] is the one found last by the tag search, and it wants index 0, the cola it is
    // given.
    EXPECT_TRUE(logs.contains(receivedLine(*customers[1], 0, 0))) << testing::PrintToString(logs.messages());
    EXPECT_FALSE(logs.containsSubstring(customers[0]->object().name() + " received"));
    EXPECT_TRUE(customers[1]->sideRequestIsFulfilled);
    k.frame();
    EXPECT_EQ(k.count("Cola"), 0);
}

TEST(SideRequests, ASideRequestFarFromEveryCustomerIsLost) {
    KitchenWorld k("scenes/kitchen_with_customers.json");
    auto customers = customersWanting(k, 0);
    host::LogCapture logs;
    k.pressOn("ColaSource");
    k.moveToWorld({6, 0, -0.5f});
    // Brings the customers' distances up to date before the release, so that the decision is made
    // for this spot and not for the one where the cola was taken.
    k.frame();
    k.release();
    k.frame();
    // The text is searched without a name, so it covers both customers.
    EXPECT_FALSE(logs.containsSubstring("received a side-request"));
    EXPECT_EQ(k.count("Cola"), 0);
}

TEST(SideRequests, TheDeliveryFlagIsRaisedExactlyWhileAReadySideRequestIsDragged) {
    KitchenWorld k;
    std::vector<bool> seen;
    k.pressOn("CoffeeSource");  // raw: never raises it
    seen.push_back(SideRequestsController::canDeliverSideRequest);
    k.moveToWorld({6, 2, -0.5f});
    seen.push_back(SideRequestsController::canDeliverSideRequest);
    k.release();
    // The coffee has just been let go where nothing takes it, so the hand is empty, and the cola
    // source has no cool-down running.
    k.pressOn("ColaSource");
    seen.push_back(SideRequestsController::canDeliverSideRequest);
    k.moveToWorld({0, 3, -0.5f});
    seen.push_back(SideRequestsController::canDeliverSideRequest);
    k.release();
    seen.push_back(SideRequestsController::canDeliverSideRequest);
    // The readings in order: raw coffee taken, raw coffee carried, cola taken, cola carried, cola
    // let go. Comparing them as one list shows the whole course of the flag when it fails.
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true, false}));
}
