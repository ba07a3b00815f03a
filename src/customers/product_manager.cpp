/*
 * Registers a product's three data fields by name with the host's field description.
 */
#include "customers/product_manager.h"

void ProductManager::describe(host::Fields<ProductManager>& f) {
    f.field("price", &ProductManager::price);
    f.field("totalIngredients", &ProductManager::totalIngredients);
    f.field("ingredientsIDs", &ProductManager::ingredientsIDs);
}
