// Tap to place. Besides dragging, two taps move a thing in the kitchen: a tap where it is taken
// (a source, the candy jar, the plate, an item waiting on the grill or the coffee maker) leaves it
// held, lifted and enlarged where it waits; the next tap says where it goes. Where it goes is
// then decided by the same place, by the same rule, as for a drag that ends there: the input
// only says what was taken and where it went.
//
// A release counts as that first tap when it ends over the spot the thing was taken from, which
// a drag could never use as a drop anyway; in the taps-only mode every release does, and nothing
// follows the finger.
#pragma once

#include <optional>

#include "common/level_state.h"
#include "host/host.h"

namespace tap_hand {

// A rectangle of the world as the camera looks at it (x and y; the camera looks along z).
struct Area {
    float minX = 0, minY = 0, maxX = -1, maxY = -1;  // empty until set
    bool contains(host::Vec3 p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
    // Where a thing held by taps waits: just above the middle of the area, in front of the kitchen.
    host::Vec3 holdSpot() const { return {(minX + maxX) / 2, maxY + 0.45f, -0.5f}; }
};

// Where an object answers presses: its enabled collider's box, else its picture.
Area areaOf(const host::World& world, const host::Object& object);

// Things follow a held finger, except in the taps-only mode.
bool dragsFollow();

// Seen by a thing being released that was taken from `takenFrom`: whether this release leaves
// it held for a second tap (taps are on, and the finger let go over `takenFrom`; in the
// taps-only mode, anywhere).
bool releaseHolds(const host::World& world, const Area& takenFrom);

// The thing held by taps (one at most): lifted to `spot` and shown a fifth larger. Holding sets
// the hand flag; the ingredient sources leave the flag set while something is held this way.
void hold(host::Object& thing, host::Vec3 spot);
bool holds(const host::Object& thing);
bool holdsAnything();
// Back to its own size, no longer held. The hand flag clears at the release as after a drag.
void letGo(host::Object& thing);

// Where this frame's tap ended (a finger lifted or mouse button 0 going up), if one did.
std::optional<host::Vec2> tapEnded(const host::World& world);

// The places a held thing can go, and which one lies under a screen point.
enum class PlaceKind { Nothing, Plate, Grill, CoffeeMaker, TrashBin, Customer };
struct Place {
    PlaceKind kind = PlaceKind::Nothing;
    host::Object* object = nullptr;
};
// Customers that take nothing any more (leaving) are no place.
Place placeUnder(host::World& world, host::Vec2 screenPoint);

// For a thing held by taps: when this frame's tap ended, it is let go and the place under the
// tap is returned; otherwise nothing.
std::optional<Place> placingTap(host::World& world, host::Object& thing);

}  // namespace tap_hand
