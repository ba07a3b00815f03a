// What each shipped career level brings for the first time, from the career map's levels and the
// restaurant's menu as the game ships them.
#include "common/new_things.h"

#include <gtest/gtest.h>

#include "app/career_levels.h"
#include "customers/customer_controller.h"
#include "customers/restaurant_menu.h"
#include "testkit/test_world.h"

namespace {

using V = std::vector<int>;

struct ShippedContent {
    testkit::TestWorld w{STACKSERVE_CONTENT_DIR};
    RestaurantMenu& menu() {
        return w.files().loadTemplate(w.world(), "templates/customers/menu.json").require<RestaurantMenu>();
    }
    std::vector<new_things::LevelOffer> levels() {
        std::vector<new_things::LevelOffer> offers;
        for (const app::CareerLevel& level : app::readCareerLevels(STACKSERVE_CONTENT_DIR)) offers.push_back(offerOf(level));
        return offers;
    }
};

}  // namespace

TEST(NewThingsShipped, EachCareerLevelBringsWhatTheMapPromises) {
    ShippedContent content;
    const new_things::Recipes recipes = content.menu().recipes();
    const std::vector<new_things::LevelOffer> levels = content.levels();
    ASSERT_EQ(levels.size(), 24u);
    struct Case {
        int level;
        V products, ingredients, drinks;
        bool candyJar;
    };
    // Ingredients: 1 bottom bun, 2 patty, 3 cheese, 4 lettuce, 5 tomato, 6 top bun. Products:
    // 1 hamburger, 2 cheeseburger, 3 veggie burger, 4 deluxe burger, 5 double tower.
    const Case bringing[] = {
        {1, {1}, {1, 2, 6}, {1, 2}, false},  // the first level: everything it has
        {2, {2}, {3}, {}, false},            // the cheeseburger brings cheese
        {4, {3}, {4, 5}, {}, false},         // the veggie burger: lettuce and tomato
        {5, {}, {}, {}, true},               // the candy jar
        {7, {4}, {}, {}, false},             // the deluxe burger, of known ingredients
        {11, {5}, {}, {}, false},            // the double tower
    };
    for (int id = 1; id <= 24; ++id) {
        Case expected{id, {}, {}, {}, false};
        for (const Case& c : bringing)
            if (c.level == id) expected = c;
        const new_things::NewThings fresh = new_things::newAtLevel(levels, id, recipes);
        EXPECT_EQ(fresh.firstLevel, id == 1) << "level " << id;
        EXPECT_EQ(fresh.products, expected.products) << "level " << id;
        EXPECT_EQ(fresh.ingredients, expected.ingredients) << "level " << id;
        EXPECT_EQ(fresh.drinks, expected.drinks) << "level " << id;
        EXPECT_EQ(fresh.candyJar, expected.candyJar) << "level " << id;
    }
}

// The menu names the same things, in the same order, as the customers ask for them by number.
TEST(NewThingsShipped, TheMenuListsWhatCustomersAskFor) {
    ShippedContent content;
    RestaurantMenu& menu = content.menu();
    for (const char* file : {"templates/customers/customer_1.json", "templates/customers/customer_2.json",
                             "templates/customers/customer_3.json"}) {
        const CustomerController& customer = content.w.files().loadTemplate(content.w.world(), file).require<CustomerController>();
        ASSERT_EQ(customer.availableProducts.size(), menu.products.size()) << file;
        for (std::size_t i = 0; i < menu.products.size(); ++i)
            EXPECT_EQ(customer.availableProducts[i].getOrNull(), menu.products[i].getOrNull()) << file << " product " << i + 1;
        ASSERT_EQ(customer.availableIngredients.size(), menu.ingredients.size()) << file;
        for (std::size_t i = 0; i < menu.ingredients.size(); ++i)
            EXPECT_EQ(customer.availableIngredients[i].getOrNull(), menu.ingredients[i].getOrNull()) << file << " ingredient " << i + 1;
        ASSERT_EQ(customer.availableSideReqs.size(), menu.drinks.size()) << file;
        for (std::size_t i = 0; i < menu.drinks.size(); ++i)
            EXPECT_EQ(customer.availableSideReqs[i].getOrNull(), menu.drinks[i].getOrNull()) << file << " drink " << i + 1;
    }
    // Every thing has a picture and a name in every language.
    EXPECT_EQ(menu.productNames.size(), menu.products.size());
    EXPECT_EQ(menu.ingredientNames.size(), menu.ingredients.size());
    EXPECT_EQ(menu.drinkNames.size(), menu.drinks.size());
    new_things::NewThings everything;
    everything.products = {1, 2, 3, 4, 5};
    everything.ingredients = {1, 2, 3, 4, 5, 6};
    everything.drinks = {1, 2};
    everything.candyJar = true;
    const auto shown = menu.shown(everything);
    ASSERT_EQ(shown.size(), 14u);
    for (const RestaurantMenu::Shown& thing : shown) {
        EXPECT_TRUE(thing.picture) << thing.nameKey;
        EXPECT_TRUE(content.w->strings().has(thing.nameKey)) << thing.nameKey;
    }
}
