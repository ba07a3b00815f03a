// The shipped dining room: the Game scene with its plate, bin, candy jar and customers loads
// and plays without a single error.
#include "customers/dining_world.h"

using namespace customerstest;

namespace {

std::vector<std::string> errors(const host::LogCapture& logs) {
    std::vector<std::string> out;
    for (auto& e : logs.entries())
        if (e.level == host::LogLevel::Error) out.push_back(e.message);
    return out;
}

}  // namespace

TEST(DiningContent, CustomersComeInOrderAndAreServedWithoutErrors) {
    host::LogCapture logs;
    testkit::TestWorld tw(STACKSERVE_CONTENT_DIR);
    tw.settings().setString(settings_keys::GameMode, settings_keys::FreePlay);
    tw.loadScene("Game");
    for (const char* name : {"ServingPlate", "TrashBin", "CandyJar"}) EXPECT_NE(tw->find(name), nullptr) << name;
    tw.waitSeconds(8);
    auto customers = tw->findAllWithTag("customer");
    ASSERT_FALSE(customers.empty());
    CustomerController& c = customers[0]->require<CustomerController>();
    EXPECT_TRUE(c.isOnSeat);
    // Every product of the career map has a template, and the icons sit inside the bubble.
    EXPECT_EQ(c.availableProducts.size(), 5u);
    for (auto& icon : c.helperIngredients) ASSERT_TRUE(icon);

    // Serve it what it wants: the stack through the real kitchen is the kitchen's business, so
    // the queue is filled as landed items fill it.
    MainGameController::deliveryQueueItemsContent = c.productIngredientsIDs;
    MainGameController::deliveryQueueItems = std::int32_t(c.productIngredientsIDs.size());
    tw.pressOn("ServingPlate");
    tw.moveToWorld(c.object().position());
    tw.release();
    EXPECT_TRUE(c.mainOrderIsFulfilled);
    // Cola comes ready from its source; coffee would need the coffee maker first.
    if (c.customerSideReq == 0) {
        tw.pressOn("ColaSource");
        tw.moveToWorld(c.object().position());
        tw.release();
    }
    tw.waitSeconds(0.1);
    if (c.customerSideReq != 1) {
        EXPECT_GT(MainGameController::totalMoneyMade, 0);
    }
    tw.waitSeconds(10);
    EXPECT_EQ(errors(logs), std::vector<std::string>{});
}
