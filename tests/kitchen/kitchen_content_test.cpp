// The game's own kitchen (content/scenes/game/kitchen.json) with stand-ins for the plate and the
// trash bin of the dining room: every source gives what the customers' products expect, and the
// grill and the coffee maker work with the real templates.
#include <gtest/gtest.h>

#include "kitchen_world.h"

namespace {
class ContentKitchen : public testkit::TestWorld {
public:
    ContentKitchen() : testkit::TestWorld(STACKSERVE_CONTENT_DIR) {
        kitchen_test::KitchenWorld::resetLevelState();
        loadSceneFile(STACKSERVE_TEST_FIXTURES "/kitchen/scenes/content_kitchen.json");
    }
    ~ContentKitchen() {
        for (const host::LogEntry& e : log_.entries())
            if (e.level == host::LogLevel::Error) ADD_FAILURE() << "error in the log: " << e.message;
    }
    host::LogCapture log_;
};

struct SourceCase {
    const char* source;
    int id;
    const char* item;  // the spawned item's name
    friend void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.source; }
};
class KitchenSources : public testing::TestWithParam<SourceCase> {};
}  // namespace

// The products of the customers list ingredient IDs: 1 bottom bun, 2 patty (raw), 3 cheese,
// 4 lettuce, 5 tomato, 6 top bun; the drinks 1 cola, 2 coffee (raw).
TEST_P(KitchenSources, EachSourceGivesItsIngredient) {
    ContentKitchen k;
    k.pressOn(GetParam().source);
    host::Object& item = k.object(GetParam().item);
    if (auto* mover = item.get<ProductMover>())
        EXPECT_EQ(mover->factoryID, GetParam().id);
    else
        EXPECT_EQ(item.require<SideRequestMover>().sideReqID, GetParam().id);
}
INSTANTIATE_TEST_SUITE_P(Content, KitchenSources,
                         testing::Values(SourceCase{"BunBottomSource", 1, "BunBottom"},
                                         SourceCase{"PattySource", 2, "Patty-RAW"},
                                         SourceCase{"CheeseSource", 3, "Cheese"},
                                         SourceCase{"LettuceSource", 4, "Lettuce"},
                                         SourceCase{"TomatoSource", 5, "Tomato"},
                                         SourceCase{"BunTopSource", 6, "BunTop"},
                                         SourceCase{"ColaSource", 1, "Cola"},
                                         SourceCase{"CoffeeSource", 2, "Coffee-RAW"}));

TEST(Content, APattyCooksOnTheGrillAndLandsOnThePlate) {
    ContentKitchen k;
    k.pressOn("PattySource");
    k.moveToWorld(k.object("Grill").position());
    k.release();
    k.waitSeconds(3.1);
    ASSERT_EQ(k.object("Patty").tag(), "ingredient");
    k.pressOn("Patty");
    k.moveToWorld(k.object("StandInPlate").position());
    k.release();
    EXPECT_EQ(MainGameController::deliveryQueueItemsContent, std::vector<std::int32_t>{2});
}

TEST(Content, ACoffeeIsPreparedOnTheCoffeeMaker) {
    ContentKitchen k;
    k.pressOn("CoffeeSource");
    k.moveToWorld(k.object("CoffeeMaker").position());
    k.release();
    k.waitSeconds(5.1);
    EXPECT_EQ(k.object("Coffee-RAW").tag(), "sideRequest");
    k.pressOn("Coffee-RAW");
    EXPECT_TRUE(SideRequestsController::canDeliverSideRequest);
}
