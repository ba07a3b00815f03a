/*
 * Recolours an object by writing to its renderer's material.
 */
#include "common/tint_rule.h"

namespace tint_rule {

// Alpha is overwritten too, so earlier transparency is lost.
void setColour(host::Object& object, host::Color colour) { object.require<host::Renderer>().material().color = colour; }

}  // namespace tint_rule
