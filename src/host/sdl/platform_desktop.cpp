/*
 * Desktop answers to the platform questions: a plain blocking frame loop, threads allowed, and
 * thin calls into SDL for the GL 2.1 context and its size.
 */
#include "host/sdl/platform.h"

namespace host {

void runMainLoop(std::function<bool()> frame, long frameLimit) {
    // With a frameLimit of 3, frame runs for n = 0, 1, 2; a negative limit counts as none.
    for (long n = 0; frameLimit <= 0 || n < frameLimit; ++n)
        if (!frame()) return;
}

bool pacedByDisplay() { return false; }

bool hasThreads() { return true; }

bool pageIsTheDisplay() { return false; }

Uint32 platformWindowFlags() { return SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI; }

void setGlAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

void drawableSize(SDL_Window* window, int* width, int* height) { SDL_GL_GetDrawableSize(window, width, height); }

SDL_GLContext createGlContext(SDL_Window* window) { return SDL_GL_CreateContext(window); }

}  // namespace host
