// The kitchen inside the whole level (content/scenes/Game.json): a player serves the first
// customer its whole order through the pointer alone, cooking and brewing where the order asks.
#include <gtest/gtest.h>

#include <map>

#include "customers/customer_controller.h"
#include "kitchen_world.h"

namespace {
// The log without the keep-warm countdown, which says a line every frame.
std::string story(const host::LogCapture& logs) {
    std::string s;
    for (const std::string& m : logs.messages())
        if (!m.starts_with("Time to OverBurn: ")) s += m + "\n";
    return s;
}

const std::map<int, std::string> kIngredientSources = {{1, "BunBottomSource"}, {2, "PattySource"},
                                                       {3, "CheeseSource"},    {4, "LettuceSource"},
                                                       {5, "TomatoSource"},    {6, "BunTopSource"}};

class GameLevel : public testkit::TestWorld {
public:
    GameLevel() : testkit::TestWorld(STACKSERVE_CONTENT_DIR) { loadScene("Game"); }

    CustomerController* seatedCustomer() {
        for (host::Object* o : world().findAllWithTag("customer"))
            if (auto* c = o->get<CustomerController>(); c && c->isOnSeat && !c->isLeaving) return c;
        return nullptr;
    }
    host::Vec3 at(const std::string& name) { return object(name).position(); }

    void putOnPlate(int ingredientId) {
        const std::string& source = kIngredientSources.at(ingredientId);
        if (ingredientId == 2) {  // raw: grill it first, then drag it over
            pressOn(source);
            moveToWorld(at("Grill"));
            release();
            waitSeconds(3.1);
            pressOn("Patty");
        } else {
            pressOn(source);
        }
        moveToWorld(at("ServingPlate"));
        release();
        waitSeconds(1.0);  // the source's cool-down
    }
    void handSideRequest(int wish, host::Vec3 to, const CustomerController& servedOne) {
        if (wish == 1) {  // coffee: brew it first
            pressOn("CoffeeSource");
            moveToWorld(at("CoffeeMaker"));
            release();
            waitSeconds(5.1);
            pressOn("Coffee-RAW");
        } else {
            pressOn("ColaSource");
        }
        moveToWorld(to);
        frame();  // the customer measures its distance late in the frame
        holdUntilOnlyCloseIs(servedOne, &CustomerController::isCloseEnoughToSideRequest);
        release();
    }
    // Customers still walking in may pass by the one being served, and the last one close at
    // the release would take the item: hold it until only `one` is close.
    void holdUntilOnlyCloseIs(const CustomerController& one, bool CustomerController::*closeness) {
        for (int i = 0; i < 500; ++i) {
            bool othersClose = false;
            for (host::Object* o : world().findAllWithTag("customer"))
                if (auto* c = o->get<CustomerController>(); c && c != &one && c->*closeness) othersClose = true;
            if (!othersClose) return;
            frame();
        }
    }
};
}  // namespace

TEST(GameLevel, ThePlayerServesTheFirstCustomerItsWholeOrder) {
    GameLevel k;
    host::LogCapture logs;
    CustomerController* customer = nullptr;
    for (int i = 0; i < 1000 && !customer; ++i) {
        k.frame();
        customer = k.seatedCustomer();
    }
    ASSERT_NE(customer, nullptr) << "no customer sat down";
    const host::Vec3 seat = customer->object().position();

    if (!customer->isOnlyAskingForDrink) {
        for (int id : customer->productIngredientsIDs) k.putOnPlate(id);
        ASSERT_EQ(MainGameController::deliveryQueueItemsContent, customer->productIngredientsIDs);
        k.pressOn("ServingPlate");
        k.moveToWorld(seat);
        k.frame();
        k.holdUntilOnlyCloseIs(*customer, &CustomerController::isCloseEnoughToDelivery);
        k.release();
        ASSERT_TRUE(logs.contains("Order is correct.")) << story(logs);
    }
    if (customer->customerSideReq != -1) k.handSideRequest(customer->customerSideReq, seat, *customer);
    k.frame();

    EXPECT_TRUE(logs.containsSubstring("FinalMoney: ")) << story(logs);
    EXPECT_GT(MainGameController::totalMoneyMade, 0);
    EXPECT_FALSE(logs.containsSubstring("Order is not correct."));
    for (const host::LogEntry& e : logs.entries())
        EXPECT_NE(e.level, host::LogLevel::Error) << e.message;
    EXPECT_TRUE(k.object("Grill").require<GrillController>().isEmpty);
    EXPECT_TRUE(k.object("CoffeeMaker").require<CoffeeMakerController>().isEmpty);
}
