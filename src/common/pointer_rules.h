// The input rules every draggable thing in the level shares: the ingredient sources, the items
// waiting on the grill or in the coffee maker, the serving plate and the candy jar all decide
// "was I pressed?" the same way, follow the finger the same way and play their sounds the same
// way.
#pragma once

#include <string_view>

#include "host/host.h"

namespace pointer_rules {

// The press rule. A moved first touch presses at its position; otherwise mouse button 0 going
// down in this frame presses at the mouse position (the platform reports the start of a touch
// as that). The ray from the main camera through that point and the first collider it hits are
// written to `ray` and `hitInfo`. Returns the pressed object, or null when there is no press or
// nothing was hit.
host::Object* pressedObject(host::World& world, host::Ray& ray, host::RaycastHit& hitInfo);

// Picking at a screen point: the ray from the main camera through it and the first collider it
// hits are written to `ray` and `hitInfo`. Returns the object hit, or null. The front-end
// screens pick their taps with this too.
host::Object* hitAt(host::World& world, host::Vec2 screenPoint, host::Ray& ray, host::RaycastHit& hitInfo);

// True when this frame's press hit an object with exactly this tag and exactly `name`.
bool pressBelongsTo(host::World& world, std::string_view tag, std::string_view name, host::Ray& ray,
                    host::RaycastHit& hitInfo);

// Mouse button 0 is held.
bool pointerHeld(const host::World& world);
// No touch on the screen and mouse button 0 not held.
bool pointerReleased(const host::World& world);

// Where a dragged item goes: the pointer's world x and y through the main camera, at z = -0.5.
host::Vec3 followPointer(const host::World& world);

// The play-if-idle rule: set the clip, then play it only if the source is not already playing.
void playIfIdle(host::AudioSource& source, const host::AudioClipRef& clip);

}  // namespace pointer_rules
