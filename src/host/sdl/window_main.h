// The SDL2 backend: a window (on the desktop) or the page's canvas (in the browser) with an
// OpenGL / WebGL picture of the scene, SDL audio, and mouse, touch and keyboard input; what
// differs between the two is in platform.h. It knows only the engine: the program makes the world (components
// registered, settings store and scene source set) and hands it to runWindow().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/play_recorder.h"
#include "host/world.h"

namespace host {

struct WindowOptions {
    std::string contentDir;        // the content folder (pictures and fonts for the renderer)
    std::string firstScene = "Menu";  // loaded once the window's size is known
    std::string language;  // the language the program chose for the run; empty: the desktop's
    // The window's size in pixels; 0: where the player left it last time (stored with the
    // settings), or on a first start the largest 16:9 that fits 85 % of the display. In the
    // browser the page sizes the canvas.
    int windowWidth = 0;
    int windowHeight = 0;
    int frameLimit = 0;            // stop after this many frames; 0: run until the window closes
    // A window nobody can see (SDL's offscreen or dummy video driver, or no display at all) is
    // refused unless this is set: tests run the window that way on purpose.
    bool allowInvisible = false;
    std::function<void()> firstFrameShown;  // called once the first frame is presented (start-up figures)
    // Records the game as it is played (the recorder watches the world's store); the header's
    // seed, content digest and who records come from here, the rest from the world.
    Recorder* recorder = nullptr;
    RecordingHeader recording;
    // The player asked for a bug report (the F8 key, or the game's World::requestBugReport): the
    // program saves one from the recorder and returns a line to show (in the window's title).
    std::function<std::string()> saveBugReport;
    // What the frame loop plays beyond this struct (the world, the recorder), held until the
    // loop has ended: in the browser the loop runs on after the caller's stack is gone (leaving
    // it runs the destructors there), so the caller cannot keep them.
    std::shared_ptr<void> keepAlive;
};

// Opens the window, loads the first scene into the world and runs the frame loop until the
// window is closed. Returns the process exit code: non-zero when there is no display, or the
// window or the scene could not be opened (the reason is in the log).
int runWindow(World& world, const WindowOptions& options);

// True when this machine has a display a window could be seen on (DISPLAY or WAYLAND_DISPLAY,
// or an SDL video driver chosen by hand that is not offscreen or dummy).
bool hasVisibleDisplay();

// The world runWindow() is running, or null (before it starts, after it ends): for a program's
// own inspection hooks (the web build's test hooks), never for game code.
World* runningWorld();
Recorder* runningRecorder();  // the running window's recorder, or null

}  // namespace host
