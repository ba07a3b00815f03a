#include "customers/customers_components.h"

void registerCustomersComponents(host::ComponentRegistry& registry) {
    (void)registry;
}
