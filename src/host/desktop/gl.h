// The OpenGL entry points the renderer uses: the GL 2.1 / GLES 2 subset plus framebuffer
// objects, linked directly (the dispatch library resolves them for GLX and EGL contexts alike).
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
