#pragma once

#include "host/fields.h"

// Registers the behaviour classes the whole game shares (the floating text) so scene files can
// name them.
void registerCommonComponents(host::ComponentRegistry& registry);
