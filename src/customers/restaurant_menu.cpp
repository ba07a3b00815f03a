/*
 * Answers two questions from the menu's template lists: what each product is made of, and how a
 * set of new things is shown. recipes() walks the product templates and copies their ingredient
 * IDs; shown() turns lists of IDs into pairs of picture and name. Both only read the fields that
 * describe() registers.
 */
#include "customers/restaurant_menu.h"

#include <algorithm>

#include "customers/product_manager.h"

void RestaurantMenu::describe(host::Fields<RestaurantMenu>& f) {
    f.field("products", &RestaurantMenu::products);
    f.field("productNames", &RestaurantMenu::productNames);
    f.field("ingredients", &RestaurantMenu::ingredients);
    f.field("ingredientNames", &RestaurantMenu::ingredientNames);
    f.field("drinks", &RestaurantMenu::drinks);
    f.field("drinkNames", &RestaurantMenu::drinkNames);
    f.field("candyJarPicture", &RestaurantMenu::candyJarPicture);
    f.field("candyJarName", &RestaurantMenu::candyJarName);
}

new_things::Recipes RestaurantMenu::recipes() const {
    new_things::Recipes recipes;
    for (const host::ObjectRef& product : products) {
        std::vector<int> ids;
        if (const ProductManager* made = product ? product->get<ProductManager>() : nullptr) {
            // A negative count is raised to 0 before the cast, which would otherwise make it huge;
            // the loop also stops at the end of ingredientsIDs.
            const std::size_t used = std::size_t(std::max(0, made->totalIngredients));
            for (std::size_t k = 0; k < used && k < made->ingredientsIDs.size(); ++k) ids.push_back(made->ingredientsIDs[k]);
        }
        // Added even when empty, so that entry n - 1 stays product n.
        recipes.productIngredients.push_back(ids);
    }
    recipes.drinks = int(drinks.size());
    return recipes;
}

namespace {

host::TextureRef pictureOf(const host::ObjectRef& thing) {
    const host::Renderer* renderer = thing ? thing->get<host::Renderer>() : nullptr;
    return renderer ? renderer->sharedMaterial()->mainTexture : nullptr;
}

// Entry `id` - 1 of the templates and names, for IDs counted from 1; nothing when out of range.
void addShown(std::vector<RestaurantMenu::Shown>& out, const std::vector<int>& ids, const std::vector<host::ObjectRef>& things,
              const std::vector<std::string>& names) {
    for (int id : ids) {
        // ID 1 is entry 0; with 3 things, IDs 0 and 4 are skipped.
        if (id < 1 || std::size_t(id) > things.size()) continue;
        const std::size_t at = std::size_t(id - 1);
        // A name list that is too short costs the entry its name, not its picture.
        out.push_back({pictureOf(things[at]), at < names.size() ? names[at] : std::string()});
    }
}

}  // namespace

std::vector<RestaurantMenu::Shown> RestaurantMenu::shown(const new_things::NewThings& fresh) const {
    std::vector<Shown> out;
    addShown(out, fresh.products, products, productNames);
    addShown(out, fresh.ingredients, ingredients, ingredientNames);
    addShown(out, fresh.drinks, drinks, drinkNames);
    if (fresh.candyJar) out.push_back({candyJarPicture, candyJarName});
    return out;
}
