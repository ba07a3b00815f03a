// Input state, fixed for the duration of one frame. Screen points are in pixels with the
// origin at the bottom-left corner of the screen (y grows upwards).
#pragma once

#include <vector>

#include "host/math.h"

namespace host {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
};

enum class Key { P, R, Escape };

struct InputState {
    std::vector<Touch> touches;
    bool mouseDown = false;  // button 0 went down in this frame
    bool mouseHeld = false;  // button 0 is held
    bool mouseUp = false;    // button 0 went up in this frame
    Vec2 mousePosition;
    bool keyDown[3] = {false, false, false};
    bool keyUp[3] = {false, false, false};
    // The app went to the background since the last frame (the page was hidden, frozen or
    // covered, the window minimised): a running level pauses. No time passes in this frame.
    bool suspended = false;

    int touchCount() const { return int(touches.size()); }
    const Touch& touch(int i) const { return touches.at(i); }
    bool getMouseButtonDown(int button) const { return button == 0 && mouseDown; }
    bool getMouseButton(int button) const { return button == 0 && mouseHeld; }
    bool getMouseButtonUp(int button) const { return button == 0 && mouseUp; }
    bool getKeyDown(Key k) const { return keyDown[int(k)]; }
    bool getKeyUp(Key k) const { return keyUp[int(k)]; }
};

}  // namespace host
