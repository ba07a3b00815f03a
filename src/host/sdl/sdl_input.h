// SDL events into the engine's input: mouse button 0 and touches become pointer events in
// screen pixels with y growing upwards, keys P, R and Escape (the phone's back key too) become
// key presses. Touches that SDL also reports as mouse events are taken once, as touches.
#pragma once

#include <SDL.h>

#include "host/input_collector.h"

namespace host {

// Window points to drawable pixels: both sizes as SDL reports them.
struct WindowGeometry {
    int windowWidth = 1, windowHeight = 1;
    int drawableWidth = 1, drawableHeight = 1;
    Vec2 fromWindow(float x, float y) const;
    Vec2 fromNormalised(float x, float y) const;  // touch coordinates in [0, 1]
};

// Hands one event to the collector; returns false when the event asks the program to quit.
bool feedEvent(InputCollector& input, const SDL_Event& event, const WindowGeometry& geometry);

}  // namespace host
