#pragma once

#include "host/fields.h"

// Registers this subsystem's behaviour classes so scene files can name them.
void registerCustomersComponents(host::ComponentRegistry& registry);
