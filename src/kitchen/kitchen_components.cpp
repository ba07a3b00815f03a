/*
 * Binds the kitchen's behaviour classes to the names the component registry knows them by.
 */
#include "kitchen/kitchen_components.h"

#include "kitchen/coffee_maker_controller.h"
#include "kitchen/grill_controller.h"
#include "kitchen/ingredients_controller.h"
#include "kitchen/product_mover.h"
#include "kitchen/side_request_mover.h"
#include "kitchen/side_requests_controller.h"
#include "kitchen/trash_bin_controller.h"

void registerKitchenComponents(host::ComponentRegistry& registry) {
    // Scene files refer to these strings, so when a class is renamed its string has to stay, or
    // the scenes using it must change too.
    registry.add<IngredientsController>("IngredientsController");
    registry.add<ProductMover>("ProductMover");
    registry.add<GrillController>("GrillController");
    registry.add<SideRequestsController>("SideRequestsController");
    registry.add<SideRequestMover>("SideRequestMover");
    registry.add<CoffeeMakerController>("CoffeeMakerController");
    registry.add<TrashBinController>("TrashBinController");
}
