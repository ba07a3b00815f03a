// What differs between the platforms the SDL backend runs on: the frame loop's driver (a plain
// loop on the desktop, the browser's animation frames on the web: a page must hand control back
// to the browser after every frame, or it would never draw) and the window's GL context (desktop
// OpenGL 2.1, or WebGL in a browser). Everything else in the backend is shared.
#pragma once

#include <SDL.h>

#include <functional>

namespace host {

// Calls `frame` once per displayed frame until it returns false or `frameLimit` frames have run
// (0: no limit).
//
// On the desktop it returns when the loop ends. On the web it never returns: the browser calls
// `frame` from then on, and everything the caller holds on its stack stays alive with the page.
void runMainLoop(std::function<bool()> frame, long frameLimit);

// Whether the platform paces frames by the display itself (the browser does): then the loop
// neither sleeps nor changes the swap interval.
bool pacedByDisplay();

// Whether the backend may start threads of its own (the browser build has none: there the audio
// device opens on the main thread).
bool hasThreads();

// Whether the window always has a display to show on (in the browser the page is one).
bool pageIsTheDisplay();

// The window flags beyond SDL_WINDOW_OPENGL, and the GL attributes to set before the window opens.
Uint32 platformWindowFlags();
void setGlAttributes();

// The size in pixels of what the window's GL context draws on (in the browser: the canvas, which
// the page sizes).
void drawableSize(SDL_Window* window, int* width, int* height);

// Creates the window's GL context: the richest the platform offers that the renderer can use.
SDL_GLContext createGlContext(SDL_Window* window);

}  // namespace host
