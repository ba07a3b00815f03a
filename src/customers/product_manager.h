// What a product is: carried by each product template that a customer can order. Only data;
// the customer reads it when it draws its order and when it pays.
#pragma once

#include <cstdint>
#include <vector>

#include "host/host.h"

class ProductManager : public host::Behaviour {
public:
    static void describe(host::Fields<ProductManager>& f);

    std::int32_t price = 100;           // base payment
    std::int32_t totalIngredients = 0;  // how many of ingredientsIDs make the product
    std::vector<std::int32_t> ingredientsIDs;  // bottom of the stack first
};
