// Handing the plate, a side request or a candy to a customer.
#include <cmath>

#include "customers/dining_world.h"

using namespace customerstest;

namespace {

// A seated customer whose product is the Burger: bottom bun 1, patty 2, cheese 3, stacked as
// (3, 1, 2) in its template.
void onlyBurgers(Dining& d) {
    // The reference matters: a copy would leave the prototype's own list at full length.
    auto& products = d.prototype().availableProducts;
    // Keeps just the first product, the Burger. Customers draw from the prototype, so this has to
    // run before the spawn. A second call on the same Dining changes nothing, as the list already
    // has one entry.
    products.resize(1);
}

// Cuts the menu first, then spawns and walks the customer to its seat, so the order is sure to be
// the Burger when the test starts. The customer lives in the Dining's world: don't use the
// reference after d is gone.
CustomerController& seatedBurgerCustomer(Dining& d, Order order) {
    onlyBurgers(d);
    CustomerController& c = d.spawnOrdering(order);
    d.seat(c);
    return c;
}

// Presses the plate and drags it to a point (two frames); the release comes separately.
void pickPlateAndMoveTo(Dining& d, host::Vec3 world) {
    // The plate is still held on return, which lets a test move a customer or run a frame before
    // it releases.
    d.tw.pressOn("ServingPlate");
    d.tw.moveToWorld(world);
}

}  // namespace

// The wrong stacks cover the different ways to miss (3, 1, 2): the right items in another order,
// the right start but one item short, all of it plus one extra, and the exact reverse. A
// comparison that stops at the shorter list would accept the second and third of these.
TEST(PlateDelivery, TheStackIsJudgedPositionByPosition) {
    struct Case {
        std::vector<std::int32_t> delivered;
        bool correct;
    };
    const Case cases[] = {
        {{3, 1, 2}, true}, {{1, 3, 2}, false}, {{3, 1}, false}, {{3, 1, 2, 2}, false}, {{2, 1, 3}, false}};
    for (const Case& k : cases) {
        // A fresh room per case, because a judged customer leaves. The money check below also
        // needs the total back at zero: the first case pays, and the next must find nothing
        // earned.
        Dining d;
        CustomerController& c = seatedBurgerCustomer(d, Order::ProductOnly);
        d.loadPlate(k.delivered);
        // Capturing starts after the plate is loaded, so the messages checked below come from the
        // delivery itself.
        host::LogCapture logs;
        d.deliverPlateTo(c);
        std::string what = ::testing::PrintToString(k.delivered);
        EXPECT_EQ(logs.contains("Order is correct."), k.correct) << what;
        EXPECT_EQ(logs.contains("Order is not correct."), !k.correct) << what;
        EXPECT_TRUE(c.isLeaving) << what;
        EXPECT_EQ(c.moodIndex, k.correct ? CustomerController::Pleased : CustomerController::Angry) << what;
        EXPECT_EQ(MainGameController::totalMoneyMade > 0, k.correct) << what;
        // Either way the plate is empty and back at rest.
        EXPECT_EQ(MainGameController::deliveryQueueItems, 0) << what;
        EXPECT_TRUE(MainGameController::deliveryQueueItemsContent.empty()) << what;
        EXPECT_TRUE(near(d.plate().position(), d.plateController().initialPosition)) << what;
        // The tagged items are looked up a frame later, so the check doesn't depend on them
        // vanishing within the delivery frame.
        d.tw.frame();
        EXPECT_TRUE(d.tw->findAllWithTag("deliveryQueueItem").empty()) << what;
    }
}

// Both plates hold two 2s and one 5. Comparing counts or sorted lists would accept either, so the
// second case passes only if the order counts.
TEST(PlateDelivery, RepeatedIngredientsAreComparedByPositionToo) {
    struct Case {
        std::vector<std::int32_t> delivered;
        bool correct;
    };
    for (const Case& k : {Case{{2, 2, 5}, true}, Case{{2, 5, 2}, false}}) {
        Dining d;
        // Index 1 is the second product, so the menu isn't cut to the Burger here. It is set on
        // the prototype before the spawn so that the new customer starts with it.
        d.prototype().customerNeeds = 1;  // DoublePatty: 2 2 5
        CustomerController& c = d.spawnOrdering(Order::ProductOnly);
        d.seat(c);
        d.loadPlate(k.delivered);
        host::LogCapture logs;
        d.deliverPlateTo(c);
        EXPECT_EQ(logs.contains("Order is correct."), k.correct);
    }
}

TEST(PlateDelivery, LogsEachDeliveredItem) {
    Dining d;
    CustomerController& c = seatedBurgerCustomer(d, Order::ProductOnly);
    d.loadPlate({3, 1, 2});
    host::LogCapture logs;
    d.deliverPlateTo(c);
    // The first number is the position on the plate, counted from 0, and the second is the
    // ingredient ID, counted from 1.
    EXPECT_TRUE(logs.contains("Delivery Items ID 0 = 3"));
    EXPECT_TRUE(logs.contains("Delivery Items ID 1 = 1"));
    EXPECT_TRUE(logs.contains("Delivery Items ID 2 = 2"));
    EXPECT_TRUE(logs.contains("Back to where we belong"));
}

// The plate is held at z = -0.5 and the customer's body stands at its own z, so the test puts
// the body straight behind the dragged plate at the distance it wants.
TEST(PlateDelivery, ReachIsStrictlyLessThanOne) {
    struct Case {
        float distance;
        bool delivered;
    };
    for (Case k : {Case{1.0f, false}, Case{0.99f, true}}) {
        Dining d;
        CustomerController& c = seatedBurgerCustomer(d, Order::ProductOnly);
        d.loadPlate({3, 1, 2});
        pickPlateAndMoveTo(d, {2, 0, 0});
        // Read back after the drag, so the distance below is measured from where the plate really
        // is and not from the point asked for.
        host::Vec3 held = d.plate().position();
        // Exact on purpose: -0.5 + 1.0 gives 0.5 without rounding, so the first case sits
        // precisely on the limit. With 0.99 the body stands at z = 0.49, just inside it.
        ASSERT_EQ(held.z, -0.5f);
        c.object().setPosition({held.x, held.y, held.z + k.distance});
        d.tw.frame();  // measured late in this frame
        EXPECT_EQ(c.isCloseEnoughToDelivery, k.delivered) << k.distance;
        // The same measurement drives the tint: red at 0.5 while the plate is in reach, 1.0
        // otherwise.
        EXPECT_EQ(c.object().require<host::Renderer>().sharedMaterial()->color.r, k.delivered ? 0.5f : 1.0f);
        d.tw.release();
        EXPECT_EQ(c.isLeaving, k.delivered) << k.distance;
        // A plate that reaches nobody keeps its three items; one that is taken is emptied.
        EXPECT_EQ(MainGameController::deliveryQueueItems, k.delivered ? 0 : 3) << k.distance;
    }
}

TEST(PlateDelivery, TheBubbleCountsAsMuchAsTheBody) {
    Dining d;
    CustomerController& c = seatedBurgerCustomer(d, Order::ProductOnly);
    d.loadPlate({3, 1, 2});
    host::LogCapture logs;
    d.dragPlateTo(c.requestBubble->position());
    EXPECT_TRUE(logs.contains("Order is correct."));
}

TEST(PlateDelivery, OnlyTheLastCloseCustomerReceives) {
    Dining d;
    CustomerController& first = seatedBurgerCustomer(d, Order::ProductOnly);
    CustomerController& second = seatedBurgerCustomer(d, Order::ProductOnly);
    // Both bodies are 0.2 to the side of the drop point and 0.7 behind the held plate, about 0.73
    // away. Both are in reach and equally far, so nearness can't decide who gets the plate.
    first.object().setPosition({1.8f, 0.5f, 0.2f});
    second.object().setPosition({2.2f, 0.5f, 0.2f});
    d.loadPlate({3, 1, 2});
    d.dragPlateTo({2, 0.5f, 0});
    // The first customer still counts as close, which shows that it was passed over and not out of
    // reach.
    EXPECT_TRUE(first.isCloseEnoughToDelivery);
    EXPECT_FALSE(first.isLeaving);
    EXPECT_TRUE(second.isLeaving);
    EXPECT_EQ(second.moodIndex, CustomerController::Pleased);
}

TEST(PlateDelivery, AStillWalkingCustomerCanBeServed) {
    Dining d;
    onlyBurgers(d);
    CustomerController& c = d.spawnOrdering(Order::ProductOnly);
    // 30 frames at 0.06 cover 1.8 units, so the customer is still well short of its seat.
    d.tw.frames(30);
    ASSERT_FALSE(c.isOnSeat);
    d.loadPlate({3, 1, 2});
    host::LogCapture logs;
    d.tw.pressOn("ServingPlate");
    // The lead of 0.06 is one frame of walking: speed 3 times 0.02 s.
    d.tw.moveToWorld(c.object().position() + host::Vec3{0.06f, 0, 0});  // it walks on meanwhile
    d.tw.release();
    EXPECT_TRUE(logs.contains("Order is correct."));
}

TEST(PlateDelivery, ACorrectPlateWithASideRequestWaitsForTheDrink) {
    Dining d;
    CustomerController& c = seatedBurgerCustomer(d, Order::ProductAndSide);
    d.loadPlate({3, 1, 2});
    d.deliverPlateTo(c);
    EXPECT_TRUE(c.mainOrderIsFulfilled);
    EXPECT_FALSE(c.isLeaving);
    EXPECT_FALSE(c.productImage->require<host::Renderer>().enabled);
    for (auto& icon : c.helperIngredients) EXPECT_FALSE(icon->require<host::Renderer>().enabled);
    EXPECT_TRUE(c.sideReq->require<host::Renderer>().enabled);
    // Nothing is paid for the product alone; the money comes once both halves of the order are
    // done.
    EXPECT_EQ(MainGameController::totalMoneyMade, 0);

    // The drink arrives: paid late in that same frame.
    host::LogCapture logs;
    d.dragSideRequestTo(c.customerSideReq, c.object().position());
    EXPECT_TRUE(c.sideRequestIsFulfilled);
    EXPECT_FALSE(c.sideReq->require<host::Renderer>().enabled);
    EXPECT_TRUE(c.isLeaving);
    // More than the Burger's price of 100, so the time left was paid for as well.
    EXPECT_GT(MainGameController::totalMoneyMade, 100);
    EXPECT_TRUE(logs.containsSubstring("FinalMoney: "));
}

TEST(SideRequestDelivery, OnlyTheWantedSideRequestIsAccepted) {
    Dining d;
    CustomerController& c = seatedBurgerCustomer(d, Order::ProductAndSide);
    int wanted = c.customerSideReq;
    // Picks an ID, counted from 1, that can't match: wanted 0 gives ID 2, handed over as index 1;
    // any other wish gives ID 1, handed over as index 0.
    int wrongId = wanted == 0 ? 2 : 1;
    host::LogCapture logs;
    d.dragSideRequestTo(wrongId - 1, c.object().position());
    // Both numbers in the message are indices counted from 0, despite being called IDs.
    EXPECT_TRUE(logs.contains(c.customerName + " received a side-request, ID: " + std::to_string(wrongId - 1) +
                              " - Original request ID was: " + std::to_string(wanted)));
    EXPECT_TRUE(logs.contains("Order is not correct."));
    EXPECT_EQ(c.moodIndex, CustomerController::Angry);
    EXPECT_TRUE(c.isLeaving);
    EXPECT_FALSE(c.sideRequestIsFulfilled);
}

TEST(SideRequestDelivery, ADrinkOnlyCustomerPaysInTheFrameItGetsItsDrink) {
    Dining d;
    CustomerController& c = seatedBurgerCustomer(d, Order::DrinkOnly);
    d.dragSideRequestTo(c.customerSideReq, c.requestBubble->position());
    EXPECT_TRUE(c.isLeaving);
    EXPECT_EQ(c.moodIndex, CustomerController::Pleased);
    // It pays for the product it never showed: the Burger's 100 and the time it had left.
    float left = c.customerPatience - (d.tw->time().time() - c.creationTime);
    // The time left is rounded to the nearest whole number, with halves going to the even one.
    // With a patience of 30 and 7.6 s gone, 22.4 is left and the total is 122.
    EXPECT_EQ(MainGameController::totalMoneyMade, 100 + int(std::nearbyint(left)));
}

TEST(SideRequestDelivery, ADrinkDroppedFarAwayIsLost) {
    Dining d;
    CustomerController& c = seatedBurgerCustomer(d, Order::ProductAndSide);
    d.dragSideRequestTo(c.customerSideReq, c.object().position() + host::Vec3{0, -2.5f, 0});
    // A drink dropped out of reach is not judged at all: the customer neither accepts it nor gets
    // angry, and goes on waiting.
    EXPECT_FALSE(c.isCloseEnoughToSideRequest);
    EXPECT_FALSE(c.sideRequestIsFulfilled);
    EXPECT_FALSE(c.isLeaving);
}

TEST(CandyDelivery, ACandyDroppedNearTwoCustomersGoesToTheLastOne) {
    Dining d;
    CustomerController& first = seatedBurgerCustomer(d, Order::ProductOnly);
    CustomerController& second = seatedBurgerCustomer(d, Order::ProductOnly);
    first.object().setPosition({1.0f, 0.5f, 0.2f});
    second.object().setPosition({2.5f, 0.5f, 0.2f});
    // Well below full, so a refill to 30 can't be mistaken for the normal drain.
    first.currentCustomerPatience = second.currentCustomerPatience = 10;
    host::LogCapture logs;
    d.dragCandyTo({1.8f, 0.5f, 0});
    EXPECT_TRUE(first.isCloseEnoughToCandy);
    // The drain takes 0.02 a frame, so the tolerance of 0.1 allows for about five frames of
    // dragging.
    EXPECT_NEAR(first.currentCustomerPatience, 10, 0.1f);
    EXPECT_NEAR(second.currentCustomerPatience, 30, 0.1f);
    EXPECT_TRUE(logs.contains(second.customerName + " received a candy!"));
    EXPECT_EQ(CandyController::availableCandy, 4);
}

// A customer on its way out (paid, wronged or out of patience) takes nothing more: what is
// dropped on it goes back as when nobody is near, with no pay and no judging.
TEST(LeavingCustomer, ASecondPlateIsNotTakenAfterPaying) {
    Dining d;
    CustomerController& c = seatedBurgerCustomer(d, Order::ProductOnly);
    d.loadPlate({3, 1, 2});
    d.deliverPlateTo(c);
    ASSERT_TRUE(c.isLeaving);
    int paid = MainGameController::totalMoneyMade;
    d.tw.waitSeconds(0.3);  // the plate is back in play
    d.loadPlate({3, 1, 2});
    // A new capture, because the first delivery has already logged a correct order and its pay.
    host::LogCapture logs;
    d.deliverPlateTo(c);
    EXPECT_FALSE(logs.contains("Order is correct."));
    EXPECT_FALSE(logs.containsSubstring("FinalMoney: "));
    EXPECT_EQ(MainGameController::totalMoneyMade, paid);
    EXPECT_EQ(MainGameController::deliveryQueueItems, 3);  // back on the counter with its load
    EXPECT_TRUE(near(d.plate().position(), d.plateController().initialPosition));
}

TEST(LeavingCustomer, OutOfPatienceItCannotBePaid) {
    Dining d;
    CustomerController& c = seatedBurgerCustomer(d, Order::ProductOnly);
    // Less than the 0.02 that one frame drains, so a single step brings it to zero or below. The
    // second frame leaves room for the drain to start.
    c.currentCustomerPatience = 0.01f;
    d.tw.frames(2);
    ASSERT_TRUE(c.isLeaving);
    d.loadPlate({3, 1, 2});
    host::LogCapture logs;
    d.deliverPlateTo(c);
    EXPECT_FALSE(logs.contains("Order is correct."));
    EXPECT_EQ(MainGameController::totalMoneyMade, 0);
    EXPECT_EQ(MainGameController::deliveryQueueItems, 3);
    EXPECT_NE(c.moodIndex, CustomerController::Pleased);
}

TEST(LeavingCustomer, TakesNoDrink) {
    Dining d;
    CustomerController& c = seatedBurgerCustomer(d, Order::ProductAndSide);
    // Sends the customer off directly, so no plate or drink has been used when the drop is tried.
    c.OrderIsIncorrect();
    d.tw.waitSeconds(0.2);
    host::LogCapture logs;
    d.dragSideRequestTo(c.customerSideReq, c.object().position());
    EXPECT_FALSE(c.sideRequestIsFulfilled);
    EXPECT_FALSE(logs.containsSubstring("received a side-request"));
    EXPECT_EQ(MainGameController::totalMoneyMade, 0);
}

TEST(LeavingCustomer, TakesNoCandy) {
    Dining d;
    CustomerController& c = seatedBurgerCustomer(d, Order::ProductOnly);
    c.OrderIsIncorrect();
    d.tw.waitSeconds(1);
    ASSERT_TRUE(c.isLeaving);
    // Set low so that an accepted candy would show as a jump to 30.
    c.currentCustomerPatience = 3;
    int candy = CandyController::availableCandy;
    auto& audio = c.object().require<host::AudioSource>();
    // Counted after the customer was sent off, so a sound from that moment is not blamed on the
    // candy.
    long plays = audio.playCount();
    host::LogCapture logs;
    d.dragCandyTo(c.object().position() + host::Vec3{0.1f, 0, 0});
    // A leaving customer isn't even marked as close, unlike a waiting one that is merely passed
    // over for another.
    EXPECT_FALSE(c.isCloseEnoughToCandy);
    EXPECT_NEAR(c.currentCustomerPatience, 3, 0.1f);
    EXPECT_EQ(audio.playCount(), plays);
    // The refused candy is not used up.
    EXPECT_EQ(CandyController::availableCandy, candy);
    EXPECT_FALSE(logs.contains(c.customerName + " received a candy!"));
}
