#pragma once

#include "host/fields.h"

// Registers this subsystem's behaviour classes so scene files can name them.
void registerKitchenComponents(host::ComponentRegistry& registry);
