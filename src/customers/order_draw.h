// How a customer's order is drawn: which product, whether a side request comes with it or takes
// its place (a drink only), and the stack of ingredient IDs the plate must carry. The dice are
// passed in (the level's random numbers in play, scripted numbers in tests) and the templates are
// described by what the draw needs of them, so the rule runs without a scene.
//
// The order never reads outside its template arrays: where the template data (or, in a career
// level, the stored product list) cannot supply what the draw asks for, the customer says so in
// the log and falls back to what it can supply: the first product, no side request, no unknown
// ingredient.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"

namespace order_draw {

// Where the draw's numbers come from.
class Dice {
public:
    virtual ~Dice() = default;
    virtual int range(int minInclusive, int maxExclusive) = 0;  // [a, b); a when b <= a
    virtual float value() = 0;                                   // [0, 1]
};

// The level's random numbers.
class RandomDice : public Dice {
public:
    explicit RandomDice(host::Random& random) : random_(random) {}
    int range(int minInclusive, int maxExclusive) override { return random_.range(minInclusive, maxExclusive); }
    float value() override { return random_.value(); }

private:
    host::Random& random_;
};

// A product template as the draw sees it.
struct Product {
    bool set = false;     // the template entry is there
    bool recipe = false;  // it carries a ProductManager (the fields below are its)
    std::string name;
    std::int32_t totalIngredients = 0;
    std::vector<std::int32_t> ingredientsIDs;
};

// What the customer may order, entry for entry as its template arrays hold them.
struct Menu {
    std::vector<Product> products;                         // availableProducts
    std::vector<std::optional<std::string>> sideRequests;  // availableSideReqs: a name where set
    std::vector<bool> ingredients;                         // availableIngredients: set or not
};

struct Order {
    std::int32_t product = 0;       // index into the products
    std::int32_t sideRequest = -1;  // index into the side requests; -1 none
    bool drinkOnly = false;         // the side request takes the product's place
    std::vector<std::int32_t> ingredients;  // the stack, bottom first
};

// Draws the order of the customer called `customer` (the name its log lines start with).
// `product` is the template's own choice, 0 to draw one: in free play from every product, in a
// career level from the products the settings store lists for the level. The draws, in order:
// the product (when drawn), a side request with 70 %, then a drink only with 25 %.
Order draw(const std::string& customer, const Menu& menu, std::int32_t product, host::SettingsStore& settings,
           Dice& dice);

}  // namespace order_draw
