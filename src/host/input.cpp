#include "host/input_collector.h"

#include <algorithm>
#include <utility>

namespace host {

// --- mouse button 0 ----------------------------------------------------------------------------

void InputCollector::pointerDown(Vec2 p) {
    mousePosition_ = p;
    if (mouseHeld_ && !mouseUpNextFrame_) return;  // already down
    mouseUpNextFrame_ = false;  // down again before a quick release was shown: it stays down
    mouseDown_ = mouseHeld_ = true;
}

void InputCollector::pointerMove(Vec2 p) { mousePosition_ = p; }

void InputCollector::pointerUp(Vec2 p) {
    mousePosition_ = p;
    if (!mouseHeld_ || mouseUpNextFrame_) return;
    if (mouseDown_) {
        // Pressed and released between two frames: the game must still see the press, so the
        // frame about to run shows it held and the next one shows it released.
        mouseUpNextFrame_ = true;
        return;
    }
    mouseUp_ = true;
    mouseHeld_ = false;
}

// --- touches ------------------------------------------------------------------------------------

InputCollector::Finger* InputCollector::finger(int id) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id && !f.ended; });
    return it == fingers_.end() ? nullptr : &*it;
}

void InputCollector::touchBegan(int id, Vec2 p) {
    if (finger(id)) {  // a repeated report of a finger that is down: just a move
        touchMoved(id, p);
        return;
    }
    bool firstTouch = std::none_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.ended; });
    fingers_.push_back(Finger{id, p});
    if (firstTouch && mouseFinger_ < 0) {
        mouseFinger_ = id;
        pointerDown(p);
    }
}

void InputCollector::touchMoved(int id, Vec2 p) {
    Finger* f = finger(id);
    if (!f) return;
    if (!(f->position == p)) f->moved = true;
    f->position = p;
    if (id == mouseFinger_) pointerMove(p);
}

void InputCollector::touchEnded(int id, Vec2 p) {
    Finger* f = finger(id);
    if (!f) return;
    f->position = p;
    f->ended = true;
    if (id == mouseFinger_) {
        mouseFinger_ = -1;
        pointerUp(p);
    }
}

// --- keys ---------------------------------------------------------------------------------------

void InputCollector::keyPressed(Key key) {
    int k = int(key);
    keyDown_[k] = true;
    keyUpNextFrame_[k] = false;
}

void InputCollector::keyReleased(Key key) {
    int k = int(key);
    if (keyDown_[k])
        keyUpNextFrame_[k] = true;  // pressed and released before a frame showed it
    else
        keyUp_[k] = true;
}

// --- the frame ----------------------------------------------------------------------------------

void InputCollector::suspended() { suspended_ = true; }

InputState InputCollector::beginFrame() {
    InputState s;
    s.suspended = std::exchange(suspended_, false);
    s.mouseDown = mouseDown_;
    s.mouseHeld = mouseHeld_;
    s.mouseUp = mouseUp_;
    s.mousePosition = mousePosition_;
    for (int k = 0; k < 3; ++k) {
        s.keyDown[k] = keyDown_[k];
        s.keyUp[k] = keyUp_[k];
    }
    for (const Finger& f : fingers_) {
        TouchPhase phase = !f.shown ? TouchPhase::Began
                           : f.ended ? TouchPhase::Ended
                           : f.moved ? TouchPhase::Moved
                                     : TouchPhase::Stationary;
        s.touches.push_back(Touch{phase, f.position});
    }

    // What the next frame starts from.
    mouseDown_ = mouseUp_ = false;
    if (mouseUpNextFrame_) {
        mouseUpNextFrame_ = false;
        mouseUp_ = true;
        mouseHeld_ = false;
    }
    for (int k = 0; k < 3; ++k) {
        keyDown_[k] = false;
        keyUp_[k] = keyUpNextFrame_[k];
        keyUpNextFrame_[k] = false;
    }
    std::erase_if(fingers_, [](const Finger& f) { return f.shown && f.ended; });
    for (Finger& f : fingers_) {
        f.shown = true;
        f.moved = false;
    }
    return s;
}

}  // namespace host
