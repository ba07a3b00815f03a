// The tint rule shared by every held kitchen item: while something is held, the thing the item
// heads for shows grey when the item is within reach of it and white otherwise. Drops and
// landings set the colour back to white themselves. Customers show the same grey on their body
// while a dragged plate, candy or side request is within their reach.
#pragma once

#include "host/host.h"

namespace tint_rule {

inline constexpr host::Color withinReach{0.5f, 0.5f, 0.5f, 1};
inline constexpr host::Color cleared{1, 1, 1, 1};

// Sets the colour of the object's own material (a private copy, so no other object changes).
void setColour(host::Object& object, host::Color colour);

// Grey when within reach, white otherwise.
inline void showReach(host::Object& target, bool isWithinReach) {
    setColour(target, isWithinReach ? withinReach : cleared);
}

}  // namespace tint_rule
