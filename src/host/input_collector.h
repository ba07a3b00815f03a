// The backends' side of input: raw pointer, touch and key events in, one InputState per frame
// out. Game code reads only the InputState (host/input.h).
#pragma once

#include <vector>

#include "host/input.h"

namespace host {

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
    void suspended();  // the app went to the background (reported once, in the next frame)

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
    bool suspended_ = false;
};

}  // namespace host
