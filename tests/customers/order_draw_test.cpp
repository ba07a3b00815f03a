// The order rule without a scene: scripted dice, a menu of four products (the second one lists an
// ingredient the kitchen does not have) and two drinks, and the settings a career level stores.
// Each row says what the dice give, what the draw must ask of them, and the order it makes.
#include "customers/order_draw.h"

#include <deque>
#include <memory>

#include <gtest/gtest.h>

#include "common/settings_keys.h"

namespace {

// Numbers given in turn; every question is written down, so the order of the draws is checked too.
class ScriptedDice : public order_draw::Dice {
public:
    ScriptedDice(std::deque<int> ranges, std::deque<float> values) : ranges_(ranges), values_(values) {}
    int range(int lo, int hi) override {
        asked += "range(" + std::to_string(lo) + "," + std::to_string(hi) + ") ";
        return take(ranges_);
    }
    float value() override {
        asked += "value ";
        return take(values_);
    }
    std::string asked;

private:
    template <class T>
    T take(std::deque<T>& from) {
        if (from.empty()) {
            ADD_FAILURE() << "the draw asked more than the script holds: " << asked;
            return T{};
        }
        T v = from.front();
        from.pop_front();
        return v;
    }
    std::deque<int> ranges_;
    std::deque<float> values_;
};

order_draw::Product product(std::string name, std::vector<std::int32_t> ids) {
    order_draw::Product p;
    p.set = p.recipe = true;
    p.name = std::move(name);
    p.totalIngredients = std::int32_t(ids.size());
    p.ingredientsIDs = std::move(ids);
    return p;
}

// Ingredients 1 to 4 exist; the pizza asks for a 9.
order_draw::Menu kitchenMenu() {
    order_draw::Menu m;
    m.products = {product("Burger", {1, 2, 1}), product("Pizza", {3, 9}), product("Salad", {4}), product("Wrap", {2, 3})};
    m.sideRequests = {std::string("Cola"), std::string("Coffee")};
    m.ingredients = {true, true, true, true};
    return m;
}

struct Row {
    const char* what;
    order_draw::Menu menu;
    std::vector<int> careerProducts;  // empty: free play
    std::int32_t preset;              // the template's own product choice (0: draw)
    std::deque<int> ranges;
    std::deque<float> values;
    const char* asked;
    order_draw::Order expected;
    std::vector<std::string> errors;  // logged, in order
};

order_draw::Order order(std::int32_t product, std::int32_t side, bool drinkOnly, std::vector<std::int32_t> stack) {
    return {product, side, drinkOnly, std::move(stack)};
}

std::vector<Row> rows() {
    order_draw::Menu noCola = kitchenMenu();
    noCola.sideRequests[0] = std::nullopt;
    order_draw::Menu wrapWithNine = kitchenMenu();
    wrapWithNine.products[0] = product("Burger", {1, 9, 2, 9});
    order_draw::Menu shortList = kitchenMenu();
    shortList.products[2].totalIngredients = 3;
    order_draw::Menu noRecipe = kitchenMenu();
    noRecipe.products[2].recipe = false;
    order_draw::Menu empty = kitchenMenu();
    empty.products.clear();
    const char* freePlay = "range(0,4) value value ";
    return {
        {"free play: any product, nothing else", kitchenMenu(), {}, 0, {3}, {0.3f, 0.75f}, freePlay,
         order(3, -1, false, {2, 3}), {}},
        {"a side request beside the product", kitchenMenu(), {}, 0, {0, 1}, {0.31f, 0.2f},
         "range(0,4) value range(0,2) value ", order(0, 1, false, {1, 2, 1}), {}},
        {"a drink only, drawn again whatever came before", kitchenMenu(), {}, 0, {2, 1, 0}, {0.9f, 0.76f},
         "range(0,4) value range(0,2) value range(0,2) ", order(2, 0, true, {4}), {}},
        {"the template's own product is not drawn", kitchenMenu(), {}, 3, {}, {0.1f, 0.1f}, "value value ",
         order(3, -1, false, {2, 3}), {}},
        {"career: among the stored product numbers", kitchenMenu(), {1, 4}, 0, {1}, {0.1f, 0.1f},
         "range(0,2) value value ", order(3, -1, false, {2, 3}), {}},
        {"career: a stored number beyond the templates", kitchenMenu(), {7}, 0, {0}, {0.1f, 0.1f},
         "range(0,1) value value ", order(0, -1, false, {1, 2, 1}),
         {"C: the stored career product careerProduct_0 = 7 (of 1 listed) is not a product number from 1 to 4; "
          "ordering the first product instead"}},
        {"a preset index beyond the templates", kitchenMenu(), {}, 6, {}, {0.1f, 0.1f}, "value value ",
         order(0, -1, false, {1, 2, 1}),
         {"C: customerNeeds 6 is not an index of availableProducts (4 templates); ordering the first product instead"}},
        {"a side request without a template", noCola, {}, 2, {0}, {0.5f, 0.1f}, "value range(0,2) value ",
         order(2, -1, false, {4}), {"C: availableSideReqs has no template 0 (2 listed); it orders no side request"}},
        {"a drink only without a template keeps the product", noCola, {}, 2, {0}, {0.1f, 0.9f},
         "value value range(0,2) ", order(2, -1, false, {4}),
         {"C: availableSideReqs has no template 0 (2 listed); it orders no side request and its product instead "
          "of a drink only"}},
        {"an unknown ingredient: the first product instead", kitchenMenu(), {}, 0, {1}, {0.1f, 0.1f}, freePlay,
         order(0, -1, false, {1, 2, 1}),
         {"C: product 'Pizza' lists ingredient ID 9 at position 1, which has no template in availableIngredients "
          "(4 listed); ordering the first product instead"}},
        {"an unknown ingredient in the first product: left out", wrapWithNine, {}, 1, {}, {0.1f, 0.1f},
         "value value ", order(0, -1, false, {1, 2}),
         {"C: product 'Pizza' lists ingredient ID 9 at position 1, which has no template in availableIngredients "
          "(4 listed); ordering the first product instead",
          "C: the first product 'Burger' lists ingredient ID 9 at position 1, which has no template in "
          "availableIngredients (4 listed); it expects the product without its unknown ingredients"}},
        {"more ingredients counted than listed", shortList, {}, 2, {}, {0.1f, 0.1f}, "value value ",
         order(2, -1, false, {4}),
         {"C: product 'Salad' has totalIngredients 3 but lists only 1 ingredientsIDs; it expects those"}},
        {"a product without a recipe", noRecipe, {}, 2, {}, {0.1f, 0.1f}, "value value ", order(2, -1, false, {}),
         {"C: product template 'Salad' has no ProductManager; it has no ingredients and a price of 0"}},
        {"no products at all", empty, {}, 0, {0}, {0.1f, 0.1f}, "range(0,0) value value ", order(0, -1, false, {}),
         {"C: availableProducts is empty; it orders no product"}},
    };
}

}  // namespace

TEST(OrderDraw, DrawsTheOrderOfEachRowAndSaysWhatItCouldNotSupply) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.what);
        auto settings = host::makeMemorySettingsStore();
        if (!row.careerProducts.empty()) {
            settings->setString(settings_keys::GameMode, settings_keys::Career);
            settings->setInt(settings_keys::AvailableProducts, int(row.careerProducts.size()));
            for (std::size_t k = 0; k < row.careerProducts.size(); ++k)
                settings->setInt(settings_keys::careerProduct(int(k)), row.careerProducts[k]);
        } else {
            settings->setString(settings_keys::GameMode, settings_keys::FreePlay);
        }
        ScriptedDice dice(row.ranges, row.values);
        host::LogCapture log;

        const order_draw::Order got = order_draw::draw("C", row.menu, row.preset, *settings, dice);

        EXPECT_EQ(dice.asked, row.asked);
        EXPECT_EQ(got.product, row.expected.product);
        EXPECT_EQ(got.sideRequest, row.expected.sideRequest);
        EXPECT_EQ(got.drinkOnly, row.expected.drinkOnly);
        EXPECT_EQ(got.ingredients, row.expected.ingredients);
        std::vector<std::string> errors;
        for (const host::LogEntry& e : log.entries())
            if (e.level == host::LogLevel::Error) errors.push_back(e.message);
        EXPECT_EQ(errors, row.errors);
        EXPECT_EQ(log.contains("C only wants a drink! (no main order)"), row.expected.drinkOnly);
    }
}
