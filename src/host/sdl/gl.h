// The OpenGL entry points the renderer uses: the GL 2.1 / GLES 2 subset plus framebuffer
// objects, linked directly (the dispatch library resolves them for GLX and EGL contexts alike;
// in the browser Emscripten maps them onto WebGL).
#pragma once

#ifdef __EMSCRIPTEN__
// WebGL: the browser's GLES 2 entry points (WebGL 1; a WebGL 2 context takes the same calls).
#include <GLES2/gl2.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
