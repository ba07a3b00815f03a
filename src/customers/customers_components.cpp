/*
 * Ties each customer-side behaviour class to the name by which scene files refer to it, one
 * registration per class; a new behaviour of this subsystem needs its own line here.
 */
#include "customers/customers_components.h"

#include "customers/candy_controller.h"
#include "customers/candy_mover.h"
#include "customers/customer_controller.h"
#include "customers/plate_controller.h"
#include "customers/product_manager.h"
#include "customers/restaurant_menu.h"

void registerCustomersComponents(host::ComponentRegistry& registry) {
    registry.add<ProductManager>("ProductManager");
    registry.add<CustomerController>("CustomerController");
    registry.add<PlateController>("PlateController");
    registry.add<CandyController>("CandyController");
    registry.add<CandyMover>("CandyMover");
    registry.add<RestaurantMenu>("RestaurantMenu");
}
