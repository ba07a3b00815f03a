/*
 * Checks how hand-built SDL events become the engine's input, with no window opened. An event goes
 * through feedEvent into an InputCollector together with the window geometry, and beginFrame then
 * hands back the InputState for that frame, which the assertions read. Events must therefore be
 * fed before the beginFrame call that is meant to show them.
 */
#include "host/sdl/sdl_input.h"

#include <gtest/gtest.h>

using namespace host;

namespace {

// A window of 640 x 360 points drawn at 1280 x 720 pixels (a high-density screen).
const WindowGeometry kHighDensity{640, 360, 1280, 720};

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.button = button;
    return e;
}

// Unlike mouse events, which carry window points, SDL finger positions are fractions of the window
// from 0 to 1, measured from the top-left.
SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID id = 3, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = id;
    e.tfinger.touchId = touch;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
}

}  // namespace

TEST(SdlInput, AClickArrivesInDrawablePixelsCountedFromTheBottom) {
    InputCollector input;
    feedEvent(input, mouseButton(SDL_MOUSEBUTTONDOWN, 100, 60), kHighDensity);
    InputState s = input.beginFrame();
    EXPECT_TRUE(s.getMouseButtonDown(0));
    // Two pixels per point: x 100 becomes 200, and y 60 becomes 120 from the top, so 600 from the
    // bottom.
    EXPECT_FLOAT_EQ(s.mousePosition.x, 200);
    EXPECT_FLOAT_EQ(s.mousePosition.y, 720 - 120);
}

TEST(SdlInput, OnlyTheLeftButtonIsPointerInput) {
    InputCollector input;
    feedEvent(input, mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT), kHighDensity);
    EXPECT_FALSE(input.beginFrame().getMouseButtonDown(0));
}

TEST(SdlInput, AFingerIsTakenOnceAsATouchAndNotAgainAsTheMouseSdlMakesOfIt) {
    InputCollector input;
    feedEvent(input, finger(SDL_FINGERDOWN, 0.25f, 0.25f), kHighDensity);
    // The same spot in points (160 / 640 = 0.25), marked by SDL as a mouse event synthesized from
    // touch.
    feedEvent(input, mouseButton(SDL_MOUSEBUTTONDOWN, 160, 90, SDL_TOUCH_MOUSEID), kHighDensity);
    InputState s = input.beginFrame();
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.touch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(s.touch(0).position.x, 320);
    // 0.25 * 720 is 180 from the top, hence 540 from the bottom.
    EXPECT_FLOAT_EQ(s.touch(0).position.y, 540);
}

TEST(SdlInput, TouchesSdlMakesOfTheMouseAreIgnored) {
    InputCollector input;
    feedEvent(input, finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1, SDL_MOUSE_TOUCHID), kHighDensity);
    EXPECT_EQ(input.beginFrame().touchCount(), 0);
}

TEST(SdlInput, KeysPREscapeAndTheBackKeyArriveOncePerPress) {
    struct Case {
        SDL_Keycode code;
        Key key;
    };
    for (Case k : {Case{SDLK_p, Key::P}, Case{SDLK_r, Key::R}, Case{SDLK_ESCAPE, Key::Escape}, Case{SDLK_AC_BACK, Key::Escape}}) {
        // A fresh collector per case keeps key state from carrying over, since two of the codes
        // map to Escape.
        InputCollector input;
        feedEvent(input, key(SDL_KEYDOWN, k.code), kHighDensity);
        EXPECT_TRUE(input.beginFrame().getKeyDown(k.key)) << k.code;
        feedEvent(input, key(SDL_KEYDOWN, k.code, 1), kHighDensity);  // held: the system repeats
        EXPECT_FALSE(input.beginFrame().getKeyDown(k.key)) << k.code;
        feedEvent(input, key(SDL_KEYUP, k.code), kHighDensity);
        EXPECT_TRUE(input.beginFrame().getKeyUp(k.key)) << k.code;
    }
}

TEST(SdlInput, ClosingTheWindowAsksToQuit) {
    InputCollector input;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(feedEvent(input, quit, kHighDensity));
    // A false result means quit, so even a key outside the tested mappings must return true.
    EXPECT_TRUE(feedEvent(input, key(SDL_KEYDOWN, SDLK_a), kHighDensity));
}
