// Pointing at the scene from outside the game, the one way the runner, the autoplayer and the
// tests do it: the screen point of an object, and the input of a frame in which the pointer
// (mouse button 0, which is also how a phone reports its first touch) goes down, stays held,
// goes up or rests.
#pragma once

#include "host/input.h"
#include "host/math.h"

namespace host {

class World;
class Object;

// Where a finger aims at `object` through the main camera: the centre of its collider when the
// collider is enabled (what a tap can hit), else its position. Throws MissingReference when the
// scene has no main camera.
Vec2 screenPointOf(const World& world, const Object& object);

// The input of one frame of the pointer at `at`.
InputState pointerPressed(Vec2 at);             // button 0 goes down
InputState pointerHeld(Vec2 at);                // held (and maybe moving)
InputState pointerReleased(Vec2 at);            // button 0 goes up
InputState pointerResting(Vec2 at, bool held);  // no change: held or up as it was

}  // namespace host
