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

    int touchCount() const { return int(touches.size()); }
    const Touch& touch(int i) const { return touches.at(i); }
    bool getMouseButtonDown(int button) const { return button == 0 && mouseDown; }
    bool getMouseButton(int button) const { return button == 0 && mouseHeld; }
    bool getMouseButtonUp(int button) const { return button == 0 && mouseUp; }
    bool getKeyDown(Key k) const { return keyDown[int(k)]; }
    bool getKeyUp(Key k) const { return keyUp[int(k)]; }
};

// Turns raw pointer events into per-frame InputState. Backends feed it events as they arrive
// and call beginFrame() once per frame; the first touch is also reported as mouse button 0 at
// its position, as the game expects from a phone (so a backend must not also feed the mouse
// events its platform synthesises from touches). Nothing is lost between frames: a button, key
// or finger that goes down and up before the frame that would show it is shown down in that
// frame and up in the next.
class InputCollector {
public:
    void pointerDown(Vec2 position);  // mouse button 0 pressed
    void pointerMove(Vec2 position);
    void pointerUp(Vec2 position);
    void touchBegan(int finger, Vec2 position);
    void touchMoved(int finger, Vec2 position);
    void touchEnded(int finger, Vec2 position);
    void keyPressed(Key key);
    void keyReleased(Key key);

    // The state for the frame about to run; events after this call go to the next frame.
    InputState beginFrame();

private:
    struct Finger {
        int id;
        Vec2 position;
        bool shown = false;  // its Began has been reported
        bool moved = false;  // moved since the last frame
        bool ended = false;  // lifted; reported as Ended in the first frame after its Began
    };
    Finger* finger(int id);
    std::vector<Finger> fingers_;  // in the order they touched down
    int mouseFinger_ = -1;         // the finger reported as mouse button 0, -1 for none
    bool mouseDown_ = false, mouseUp_ = false, mouseHeld_ = false;
    bool mouseUpNextFrame_ = false;  // released in the frame it was pressed
    Vec2 mousePosition_;
    bool keyDown_[3] = {false, false, false};
    bool keyUp_[3] = {false, false, false};
    bool keyUpNextFrame_[3] = {false, false, false};
};

}  // namespace host
