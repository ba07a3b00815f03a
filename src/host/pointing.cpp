/*
 * Finds the screen point of an object and builds the input of single pointer frames, each from a
 * fresh InputState so nothing carries over.
 */
#include "host/pointing.h"

#include "host/world.h"

namespace host {

Vec2 screenPointOf(const World& world, const Object& object) {
    if (auto* c = object.get<Collider>(); c && c->enabled) {
        auto [lo, hi] = world.colliderBounds(*c);
        return world.worldToScreenPoint((lo + hi) * 0.5f);
    }
    return world.worldToScreenPoint(object.position());
}

InputState pointerPressed(Vec2 at) {
    InputState in;
    // The frame of the press is already a held one; pointerReleased() sets mouseUp alone.
    in.mouseDown = in.mouseHeld = true;
    in.mousePosition = at;
    return in;
}

InputState pointerHeld(Vec2 at) { return pointerResting(at, true); }

InputState pointerReleased(Vec2 at) {
    InputState in;
    in.mouseUp = true;
    in.mousePosition = at;
    return in;
}

InputState pointerResting(Vec2 at, bool held) {
    InputState in;
    in.mouseHeld = held;
    in.mousePosition = at;
    return in;
}

}  // namespace host
