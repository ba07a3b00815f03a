// The game's own kitchen (content/scenes/game/kitchen.json) with stand-ins for the plate and the
// trash bin of the dining room: every source gives what the customers' products expect, and the
// grill and the coffee maker work with the real templates.
#include <gtest/gtest.h>

#include <algorithm>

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

struct DropCase {
    const char* source;
    const char* machine;
    float across;  // let go this share of the machine's half width right of its centre
    const char* item;
    friend void PrintTo(const DropCase& c, std::ostream* os) {
        *os << c.item << " at " << c.across << " on " << c.machine;
    }
};
class MachineDrops : public testing::TestWithParam<DropCase> {};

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

// The machine's light stays lit: one colour while it is ready (empty, or a prepared coffee
// waiting to be taken), another while it brews.
TEST(Content, ACoffeeIsPreparedOnTheCoffeeMaker) {
    ContentKitchen k;
    auto light = [&] { return k.object("CoffeeMaker/Light").require<host::Renderer>().sharedMaterial()->color; };
    auto lit = [](host::Color c) { return std::max({c.r, c.g, c.b}) >= 0.8f; };
    k.frame();
    const host::Color ready = light();
    EXPECT_TRUE(lit(ready));
    k.pressOn("CoffeeSource");
    k.moveToWorld(k.object("CoffeeMaker").position());
    k.release();
    k.waitSeconds(1);
    EXPECT_TRUE(lit(light()));
    EXPECT_NE(light(), ready);
    k.waitSeconds(4.1);
    EXPECT_EQ(k.object("Coffee-RAW").tag(), "sideRequest");
    EXPECT_EQ(light(), ready);
    k.pressOn("Coffee-RAW");
    EXPECT_TRUE(SideRequestsController::canDeliverSideRequest);
}

// The reach is measured in 3D from where the finger holds an item (z = -0.5): a grill or coffee
// maker standing far behind that would refuse items dropped on its own outer parts.
TEST_P(MachineDrops, AnItemDroppedOnTheMachineIsTaken) {
    ContentKitchen k;
    const DropCase& c = GetParam();
    host::Object& machine = k.object(c.machine);
    const float halfWidth = machine.require<host::Renderer>().meshSize.x * machine.lossyScale().x / 2;
    k.pressOn(c.source);
    k.moveToWorld(machine.position() + host::Vec3{c.across * halfWidth, 0, 0});
    k.release();
    EXPECT_EQ(k.object(c.item).parent(), &machine);
}
INSTANTIATE_TEST_SUITE_P(Content, MachineDrops,
                         testing::Values(DropCase{"PattySource", "Grill", 0.8f, "Patty-RAW"},
                                         DropCase{"PattySource", "Grill", -0.8f, "Patty-RAW"},
                                         DropCase{"CoffeeSource", "CoffeeMaker", 0.8f, "Coffee-RAW"},
                                         DropCase{"CoffeeSource", "CoffeeMaker", -0.8f, "Coffee-RAW"}));
