#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <utility>

#include "host/sdl/platform.h"

namespace host {
namespace {

struct Loop {
    std::function<bool()> frame;
    long frameLimit = 0;
    long frames = 0;
};

void oneFrame(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    double start = emscripten_get_now();
    bool more = loop->frame() && (loop->frameLimit <= 0 || ++loop->frames < loop->frameLimit);
    // The page's hook sees every presented frame and its work time (the loading indicator goes
    // at the first; the bench counts them).
    EM_ASM({ if (Module.onFramePresented) Module.onFramePresented($0); }, emscripten_get_now() - start);
    if (!more) emscripten_cancel_main_loop();
}

}  // namespace

void runMainLoop(std::function<bool()> frame, long frameLimit) {
    static Loop loop;  // lives as long as the page
    loop.frame = std::move(frame);
    loop.frameLimit = frameLimit;
    // fps 0: the browser's animation frames; true: never return, so that the caller's stack
    // (the world, the renderer) stays alive while the browser calls us back.
    emscripten_set_main_loop_arg(&oneFrame, &loop, 0, true);
}

bool pacedByDisplay() { return true; }

bool hasThreads() { return false; }

// Not resizable: the page sizes the canvas (keeping the game's aspect), SDL must not.
bool pageIsTheDisplay() { return true; }

Uint32 platformWindowFlags() { return SDL_WINDOW_ALLOW_HIGHDPI; }

void setGlAttributes() {}

void drawableSize(SDL_Window*, int* width, int* height) {
    if (emscripten_get_canvas_element_size("#canvas", width, height) != EMSCRIPTEN_RESULT_SUCCESS) *width = *height = 0;
}

// WebGL 2 where the browser has it (textures of any size get mipmaps and repeat), else WebGL 1,
// where the renderer keeps such textures to one level and clamped.
SDL_GLContext createGlContext(SDL_Window* window) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    if (SDL_GLContext c = SDL_GL_CreateContext(window)) return c;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    return SDL_GL_CreateContext(window);
}

}  // namespace host

// The page calls this when it goes out of sight (hidden, frozen, put away, or covered by the
// prompt to turn the phone): the event a phone's app gets when it is sent to the background.
// The browser stops the animation frames meanwhile; the next frame reads it.
extern "C" EMSCRIPTEN_KEEPALIVE void stackserve_suspend() {
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&e);
}
