/*
 * Turns SDL events, one at a time, into calls on the collector, with positions converted by the
 * geometry the caller passes in. Nothing is kept between calls, so the geometry must match the
 * window at the time of the event. Events it has no use for are dropped and still return true; a
 * quit alone returns false.
 */
#include "host/sdl/sdl_input.h"

#include <optional>

namespace host {

Vec2 WindowGeometry::fromWindow(float x, float y) const {
    // A window size of 0 counts as 1, which avoids dividing by zero. With a window 400 points wide
    // and a drawable of 800 pixels, x = 100 becomes 200.
    float sx = float(drawableWidth) / float(windowWidth > 0 ? windowWidth : 1);
    float sy = float(drawableHeight) / float(windowHeight > 0 ? windowHeight : 1);
    return {x * sx, float(drawableHeight) - y * sy};
}

// Touches arrive as fractions, so the window's size plays no part: y = 0.25 on a drawable 800 high
// gives 600 from the bottom.
Vec2 WindowGeometry::fromNormalised(float x, float y) const {
    return {x * float(drawableWidth), (1 - y) * float(drawableHeight)};
}

namespace {
std::optional<Key> keyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_p: return Key::P;
        case SDLK_r: return Key::R;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        default: return std::nullopt;
    }
}
void feedFinger(InputCollector& input, const SDL_Event& e, const WindowGeometry& g) {
    int finger = int(e.tfinger.fingerId);
    Vec2 at = g.fromNormalised(e.tfinger.x, e.tfinger.y);
    if (e.type == SDL_FINGERDOWN)
        input.touchBegan(finger, at);
    else if (e.type == SDL_FINGERMOTION)
        input.touchMoved(finger, at);
    else
        input.touchEnded(finger, at);
}
}  // namespace

bool feedEvent(InputCollector& input, const SDL_Event& e, const WindowGeometry& g) {
    switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_MOUSEBUTTONDOWN:
            // SDL marks mouse events it makes from touches with this id; letting them through
            // would report one touch twice.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input.pointerDown(g.fromWindow(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input.pointerUp(g.fromWindow(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) input.pointerMove(g.fromWindow(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // The reverse case: touches SDL makes from the mouse are left to the mouse events.
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) feedFinger(input, e, g);
            break;
        case SDL_KEYDOWN:
            // A held key repeats its down event; only the first counts as a press.
            if (auto k = keyOf(e.key.keysym.sym); k && !e.key.repeat) input.keyPressed(*k);
            break;
        case SDL_KEYUP:
            if (auto k = keyOf(e.key.keysym.sym)) input.keyReleased(*k);
            break;
        case SDL_APP_WILLENTERBACKGROUND: input.suspended(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) input.suspended();
            break;
        default: break;
    }
    return true;
}

}  // namespace host
