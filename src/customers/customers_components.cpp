#include "customers/customers_components.h"

#include "customers/candy_controller.h"
#include "customers/candy_mover.h"
#include "customers/customer_controller.h"
#include "customers/plate_controller.h"
#include "customers/product_manager.h"
#include "customers/trash_bin_controller.h"
#include "screens/text_mesh_controller.h"

void registerCustomersComponents(host::ComponentRegistry& registry) {
    registry.add<ProductManager>("ProductManager");
    registry.add<CustomerController>("CustomerController");
    registry.add<PlateController>("PlateController");
    registry.add<TrashBinController>("TrashBinController");
    registry.add<CandyController>("CandyController");
    registry.add<CandyMover>("CandyMover");
    // The floating text lives with the screens but only the level uses it.
    registry.add<TextMeshController>("TextMeshController");
}
