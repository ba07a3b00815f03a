#include "screens/screens_components.h"

void registerScreensComponents(host::ComponentRegistry& registry) {
    (void)registry;
}
