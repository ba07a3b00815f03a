// The restaurant's menu: every product, ingredient and drink a customer may ask for, and the
// candy jar, each with its picture and its name (a key of the string table). The screens that
// introduce new things read it: the goal card of a level and the career map. It sits on a
// template of its own (templates/customers/menu.json), so that both scenes name one list.
#pragma once

#include <string>
#include <vector>

#include "common/new_things.h"
#include "host/host.h"

class RestaurantMenu : public host::Behaviour {
public:
    static void describe(host::Fields<RestaurantMenu>& f);

    // Product templates (each carries a ProductManager and its picture): product n at n - 1.
    std::vector<host::ObjectRef> products;
    std::vector<std::string> productNames;
    // Ingredient icon templates (their picture): ingredient ID n at n - 1.
    std::vector<host::ObjectRef> ingredients;
    std::vector<std::string> ingredientNames;
    // Drink icon templates (their picture): drink ID n at n - 1.
    std::vector<host::ObjectRef> drinks;
    std::vector<std::string> drinkNames;
    host::TextureRef candyJarPicture;
    std::string candyJarName;

    // Which ingredients make each product, and how many drinks there are.
    new_things::Recipes recipes() const;

    // One new thing as a screen shows it.
    struct Shown {
        host::TextureRef picture;  // may be null: a template without a picture
        std::string nameKey;       // empty when the menu gives no name
    };
    // The new things in the order they are announced: products, ingredients, drinks, candy jar.
    std::vector<Shown> shown(const new_things::NewThings& fresh) const;
};
