// The kitchen's fixed objects, found once, answer as the tag search does at the moment asked:
// switched-off objects are left out, and once the scene is replaced the lists say so.
#include "customers/kitchen_queries.h"

#include <gtest/gtest.h>

#include "common/settings_keys.h"
#include "testkit/test_world.h"

namespace kq = kitchen_queries;

namespace {

// Every answer of the fixtures against the tag search of the same moment.
void expectSameAsTheSearch(const kq::KitchenFixtures& fixtures, host::World& world) {
    EXPECT_EQ(fixtures.plate(), kq::plate(world));
    EXPECT_EQ(fixtures.grill(), kq::grill(world));
    EXPECT_EQ(fixtures.coffeeMaker(), kq::coffeeMaker(world));
    EXPECT_EQ(fixtures.trashBin(), kq::trashBin(world));
    EXPECT_EQ(fixtures.candyJar(), kq::candyJar(world));
    for (int id = 0; id <= 7; ++id) {
        EXPECT_EQ(fixtures.ingredientSource(id), kq::ingredientSource(world, id)) << "ingredient " << id;
        EXPECT_EQ(fixtures.drinkSource(id), kq::drinkSource(world, id)) << "drink " << id;
    }
}

// The shipped level in free play, the guide seen, one frame played.
class KitchenLevel : public testkit::TestWorld {
public:
    KitchenLevel() : testkit::TestWorld(STACKSERVE_CONTENT_DIR) {
        settings().setInt(settings_keys::GuideSeen, 1);
        settings().setString(settings_keys::GameMode, settings_keys::FreePlay);
        loadScene("Game");
        frame();
    }
};

}  // namespace

TEST(KitchenQueries, TheFixturesFoundOnceAnswerAsTheTagSearchOfTheMoment) {
    KitchenLevel tw;
    const kq::KitchenFixtures fixtures(tw.world());

    ASSERT_NE(fixtures.grill(), nullptr);
    ASSERT_NE(fixtures.ingredientSource(2), nullptr);
    ASSERT_NE(fixtures.drinkSource(2), nullptr);
    expectSameAsTheSearch(fixtures, tw.world());

    host::Object& grill = tw.object("Grill");
    grill.setActive(false);
    tw.object("PattySource").setActive(false);
    tw.object("CoffeeSource").setActive(false);
    EXPECT_EQ(fixtures.grill(), nullptr);
    expectSameAsTheSearch(fixtures, tw.world());
    grill.setActive(true);
    EXPECT_NE(fixtures.grill(), nullptr);
    expectSameAsTheSearch(fixtures, tw.world());

    EXPECT_FALSE(fixtures.outlived());
    tw.loadScene("Game");
    EXPECT_TRUE(fixtures.outlived());
    EXPECT_EQ(fixtures.plate(), nullptr);
}

TEST(KitchenQueries, TheItemOnTheGrillIsSeenCookingThenCookedThenBurnt) {
    KitchenLevel tw;
    if (tw->find("GoalCard")) tw.tapOn("GoalCard/CardBG");
    host::Object* grill = kq::grill(tw.world());
    ASSERT_NE(grill, nullptr);
    EXPECT_EQ(kq::itemOnGrill(grill), nullptr);

    tw.pressOn("PattySource");
    EXPECT_TRUE(kq::itemInHand());
    tw.moveToWorld(grill->position());
    tw.release();
    host::Object* item = kq::itemOnGrill(grill);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(kq::isCooked(*item));
    EXPECT_FALSE(kq::isBurnt(*item));

    tw.waitSeconds(3.1);  // the grill's cooking time
    EXPECT_TRUE(kq::isCooked(*item));
    EXPECT_FALSE(kq::isBurnt(*item));

    tw.waitSeconds(5.1);  // kept warm until it burns
    EXPECT_EQ(kq::itemOnGrill(grill), item);
    EXPECT_FALSE(kq::isCooked(*item));
    EXPECT_TRUE(kq::isBurnt(*item));
}
