// The input rules every draggable thing in the level shares: the ingredient sources, the items
// waiting on the grill or in the coffee maker, the serving plate and the candy jar all decide
// "was I pressed?" the same way, follow the finger the same way and play their sounds the same
// way.
#pragma once

#include <optional>
#include <string_view>

#include "host/host.h"

namespace pointer_rules {

// The moment of a press each rule of the game reacts to. The platform reports a touch's start as
// mouse button 0 going down and its end as the button going up, at the touch's position.
enum class Phase {
    Moved,    // the level's press rule: a moved first touch, else mouse button 0 going down
    Began,    // the back button: a first touch that began, else mouse button 0 going down
    Ended,    // the screens' taps: a first touch that ended, else mouse button 0 going up
    MouseUp,  // the pause menu: mouse button 0 going up, touches not looked at
};

// Where this frame's press by the rule `phase` happened; nothing when there is none.
inline std::optional<host::Vec2> pressed(const host::InputState& input, Phase phase) {
    const bool touched = input.touchCount() > 0;
    switch (phase) {
    case Phase::Moved:
        if (touched && input.touch(0).phase == host::TouchPhase::Moved) return input.touch(0).position;
        if (input.getMouseButtonDown(0)) return input.mousePosition;
        return std::nullopt;
    case Phase::Began:
        if (touched && input.touch(0).phase == host::TouchPhase::Began) return input.touch(0).position;
        if (input.getMouseButtonDown(0)) return input.mousePosition;
        return std::nullopt;
    case Phase::Ended:
        if (touched && input.touch(0).phase == host::TouchPhase::Ended) return input.touch(0).position;
        if (input.getMouseButtonUp(0)) return input.mousePosition;
        return std::nullopt;
    case Phase::MouseUp:
        if (input.getMouseButtonUp(0)) return input.mousePosition;
        return std::nullopt;
    }
    return std::nullopt;
}

// The object this frame's press by the rule `phase` hit (see hitAt); null when there is no press
// or nothing was hit.
host::Object* pressedObject(host::World& world, Phase phase, host::Ray& ray, host::RaycastHit& hitInfo);

// The press rule of the level's draggable things (Phase::Moved). The ray from the main camera
// through the press and the first collider it hits are written to `ray` and `hitInfo`. Returns
// the pressed object, or null when there is no press or nothing was hit.
host::Object* pressedObject(host::World& world, host::Ray& ray, host::RaycastHit& hitInfo);

// Picking at a screen point: the ray from the main camera through it and the first collider it
// hits are written to `ray` and `hitInfo`. Returns the object hit, or null. The front-end
// screens pick their taps with this too.
host::Object* hitAt(host::World& world, host::Vec2 screenPoint, host::Ray& ray, host::RaycastHit& hitInfo);

// True when the press at `at` hit an object with exactly this tag and exactly `name` (see hitAt).
bool pressAtBelongsTo(host::World& world, host::Vec2 at, std::string_view tag, std::string_view name, host::Ray& ray,
                      host::RaycastHit& hitInfo);

// True when this frame's press hit an object with exactly this tag and exactly `name`. Every
// source asks each frame; most frames have no press, so that answer is found here, without a call.
inline bool pressBelongsTo(host::World& world, std::string_view tag, std::string_view name, host::Ray& ray,
                           host::RaycastHit& hitInfo) {
    const std::optional<host::Vec2> at = pressed(world.input(), Phase::Moved);
    return at && pressAtBelongsTo(world, *at, tag, name, ray, hitInfo);
}

// Mouse button 0 is held.
inline bool pointerHeld(const host::World& world) { return world.input().getMouseButton(0); }
// No touch on the screen and mouse button 0 not held.
inline bool pointerReleased(const host::World& world) {
    return world.input().touchCount() <= 0 && !world.input().getMouseButton(0);
}

// Where a dragged item goes: the pointer's world x and y through the main camera, at z = -0.5.
host::Vec3 followPointer(const host::World& world);

// The play-if-idle rule: set the clip, then play it only if the source is not already playing.
void playIfIdle(host::AudioSource& source, const host::AudioClipRef& clip);

}  // namespace pointer_rules
