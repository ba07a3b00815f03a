/*
 * Turns a menu of templates and a wished product index into a complete order. One short-lived
 * drawing object carries the order through fixed steps: settle the product, check it, draw the
 * side request, then copy the ingredients the plate must match. Each step reads what earlier ones
 * left in the order, and the last may still change the product. Faulty template or settings data
 * is logged and replaced by a fallback, so the caller gets an order it can index its lists with.
 */
#include "customers/order_draw.h"

#include <algorithm>

#include "common/settings_keys.h"
#include "common/stored_values.h"

namespace order_draw {
namespace {

// One draw in progress: the steps below fill `order` in turn.
class Drawing {
public:
    // Customer, menu and dice are kept by reference, so a drawing must not outlive the call that
    // made it.
    Drawing(const std::string& customer, const Menu& menu, Dice& dice) : customer_(customer), menu_(menu), dice_(dice) {}

    void chooseProduct(host::SettingsStore& settings);
    void checkProductChoice();
    void chooseSideRequest();
    void copyExpectedIngredients();

    // Public because `draw` puts the wished product in before the first step and takes the
    // finished order out after the last.
    Order order;

private:
    const Product* orderedProduct() const;
    const Product* orderedRecipe() const;
    void readExpectedIngredients();
    bool knownIngredient(std::int32_t id) const;
    std::optional<std::size_t> firstUnknownIngredient() const;
    std::string unknownIngredientText(const char* which, std::size_t at) const;

    const std::string& customer_;
    const Menu& menu_;
    Dice& dice_;
};

void Drawing::chooseProduct(host::SettingsStore& settings) {
    // Outside career mode every product on the menu can be drawn.
    if (settings.getString(settings_keys::GameMode) != settings_keys::Career) {
        order.product = dice_.range(0, std::int32_t(menu_.products.size()));
        return;
    }
    // The career map stores the level's products as numbers counted from 1.
    std::int32_t listed = stored_values::careerProductCount(settings, menu_.products.size());
    // Draws a position in the stored list, not a product. With 4 products listed and k = 2, the
    // number stored under `careerProduct(2)` decides: a stored 5 gives index 4.
    std::int32_t k = dice_.range(0, listed);
    // The default of 0 is no valid product number, so a missing entry is reported below and ends
    // as the first product.
    std::int32_t number = settings.getInt(settings_keys::careerProduct(k), 0);
    bool known = number >= 1 && std::size_t(number) <= menu_.products.size();
    order.product = known ? number - 1 : 0;
    if (!known) {
        host::log::error(customer_ + ": the stored career product " + settings_keys::careerProduct(k) + " = " +
                         std::to_string(number) + " (of " + std::to_string(listed) +
                         " listed) is not a product number from 1 to " + std::to_string(menu_.products.size()) +
                         "; ordering the first product instead");
        order.product = 0;
    }
}

void Drawing::checkProductChoice() {
    if (menu_.products.empty()) {
        host::log::error(customer_ + ": availableProducts is empty; it orders no product");
        // The index is left as it is; `orderedProduct` does its own range check and returns null
        // for an empty menu.
        return;
    }
    // Needed for an index the customer brought along, which skipped `chooseProduct`.
    if (order.product < 0 || std::size_t(order.product) >= menu_.products.size()) {
        host::log::error(customer_ + ": customerNeeds " + std::to_string(order.product) +
                         " is not an index of availableProducts (" + std::to_string(menu_.products.size()) +
                         " templates); ordering the first product instead");
        order.product = 0;
    }
    const Product& chosen = menu_.products[std::size_t(order.product)];
    // Both cases are only logged and the index is kept: the order goes on with an empty ingredient
    // list.
    if (!chosen.set)
        host::log::error(customer_ + ": availableProducts entry " + std::to_string(order.product) +
                         " is not set; it orders no product");
    else if (!chosen.recipe)
        host::log::error(customer_ + ": product template '" + chosen.name +
                         "' has no ProductManager; it has no ingredients and a price of 0");
}

// Draws: a side request with 70 %, then a drink-only order with 25 % whatever came before.
void Drawing::chooseSideRequest() {
    auto sideCount = std::int32_t(menu_.sideRequests.size());
    bool wantsSide = dice_.value() > 0.3f;
    // -1 stands for no side request.
    order.sideRequest = wantsSide ? dice_.range(0, sideCount) : -1;
    bool drinkOnly = dice_.value() > 0.75f;
    // Drawn afresh, replacing the first result. With values 0.2 and then 0.9, the first gives no
    // side request, but the second still gives the customer a drink to ask for.
    if (drinkOnly) order.sideRequest = dice_.range(0, sideCount);
    // Also catches an empty list: sideCount is 0 then, so a drawn 0 is already out of range.
    if (order.sideRequest != -1 &&
        (order.sideRequest >= sideCount || !menu_.sideRequests[std::size_t(order.sideRequest)])) {
        host::log::error(customer_ + ": availableSideReqs has no template " + std::to_string(order.sideRequest) +
                         " (" + std::to_string(sideCount) + " listed); it orders no side request" +
                         (drinkOnly ? " and its product instead of a drink only" : ""));
        order.sideRequest = -1;
        // Leaves before `drinkOnly` is set. A drink-only order without a drink would have nothing
        // to deliver, so the customer keeps its product.
        return;
    }
    if (drinkOnly) {
        order.drinkOnly = true;
        host::log::debug(customer_ + " only wants a drink! (no main order)");
    }
}

// Null for an index outside the menu as well as for an entry that is not set.
const Product* Drawing::orderedProduct() const {
    if (order.product < 0 || std::size_t(order.product) >= menu_.products.size()) return nullptr;
    const Product& p = menu_.products[std::size_t(order.product)];
    return p.set ? &p : nullptr;
}

const Product* Drawing::orderedRecipe() const {
    const Product* p = orderedProduct();
    return p && p->recipe ? p : nullptr;
}

// An ID without an ingredient template could never be matched on the plate, so such an order
// falls back to the first product; should that one list an unknown ID too, the unknown IDs are
// left out, so that the order stays servable.
void Drawing::copyExpectedIngredients() {
    readExpectedIngredients();
    auto unknown = firstUnknownIngredient();
    if (!unknown) return;
    std::string where = unknownIngredientText("product", *unknown);
    // Suppose product 3 lists IDs 1, 9, 2 and only 5 ingredients exist: 9 is unknown, so product 0
    // is read instead. If that lists 1, 7, the 7 is dropped and the order expects just 1. The side
    // request stays as drawn.
    if (order.product != 0) {
        host::log::error(where + "; ordering the first product instead");
        order.product = 0;
        readExpectedIngredients();
        unknown = firstUnknownIngredient();
        if (!unknown) return;
        where = unknownIngredientText("the first product", *unknown);
    }
    host::log::error(where + "; it expects the product without its unknown ingredients");
    // The remaining IDs keep their sequence, so the list still runs from the bottom of the stack
    // up.
    std::erase_if(order.ingredients, [&](std::int32_t id) { return !knownIngredient(id); });
}

// Call it only with a position found by `firstUnknownIngredient`: a non-empty list implies a
// product with a recipe, so `orderedProduct` is not null here.
std::string Drawing::unknownIngredientText(const char* which, std::size_t at) const {
    return customer_ + ": " + which + " '" + orderedProduct()->name + "' lists ingredient ID " +
           std::to_string(order.ingredients[at]) + " at position " + std::to_string(at) +
           ", which has no template in availableIngredients (" + std::to_string(menu_.ingredients.size()) + " listed)";
}

void Drawing::readExpectedIngredients() {
    const Product* product = orderedRecipe();
    std::int32_t total = product ? product->totalIngredients : 0;
    // Must come before the size comparison: cast to an unsigned type, -1 would become a huge
    // number and the whole list would be taken.
    if (total < 0) {
        host::log::error(customer_ + ": product '" + product->name + "' has totalIngredients " +
                         std::to_string(total) + "; it expects no ingredients");
        total = 0;
    }
    if (product && std::size_t(total) > product->ingredientsIDs.size()) {
        host::log::error(customer_ + ": product '" + product->name + "' has totalIngredients " + std::to_string(total) +
                         " but lists only " + std::to_string(product->ingredientsIDs.size()) +
                         " ingredientsIDs; it expects those");
        total = std::int32_t(product->ingredientsIDs.size());
    }
    // Cleared first because this runs a second time on fallback, and a product without a recipe
    // must leave the list empty. Only the first `total` IDs count: a total of 2 with IDs 1, 4, 3
    // gives 1, 4.
    order.ingredients.clear();
    if (product) order.ingredients.assign(product->ingredientsIDs.begin(), product->ingredientsIDs.begin() + total);
}

bool Drawing::knownIngredient(std::int32_t id) const {
    // The lower bound is tested first, so that neither the cast nor id - 1 sees an ID below 1.
    return id >= 1 && std::size_t(id) <= menu_.ingredients.size() && menu_.ingredients[std::size_t(id) - 1];
}

std::optional<std::size_t> Drawing::firstUnknownIngredient() const {
    for (std::size_t i = 0; i < order.ingredients.size(); ++i)
        if (!knownIngredient(order.ingredients[i])) return i;
    return std::nullopt;
}

}  // namespace

Order draw(const std::string& customer, const Menu& menu, std::int32_t product, host::SettingsStore& settings,
           Dice& dice) {
    Drawing d(customer, menu, dice);
    d.order.product = product;
    // 0 means "draw one", so a caller cannot insist on the first product; any other index is kept,
    // subject to the check.
    if (product == 0) d.chooseProduct(settings);
    d.checkProductChoice();
    d.chooseSideRequest();
    d.copyExpectedIngredients();  // may fall back to the first product
    // A member is not moved implicitly on return, so without the move the ingredient list would be
    // copied.
    return std::move(d.order);
}

}  // namespace order_draw
