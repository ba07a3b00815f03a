/* The bare SDL2 + WebGL page the web build's start-up is measured against: the same toolchain
 * and SDL2, a window, one shader, one small texture, one textured quad per frame. Nothing of the
 * game: its start-up is what a page costs before the game's own work. */
#include <SDL.h>
#include <SDL_opengles2.h>
#include <emscripten/emscripten.h>

/* Both are set before the main loop starts, and frame reads them on every call. */
static SDL_Window* window;
static GLuint program;

static GLuint compile(GLenum kind, const char* text) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, NULL);
    glCompileShader(s);
    return s;
}

/* Leaves the texture, buffer and attribute bound; frame rebinds none of them, so this must run
   once, with the context current, before the first frame. */
static void setUp(void) {
    const char* vs = "attribute vec2 p; varying vec2 uv; void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p * 0.8, 0.0, 1.0); }";
    const char* fs = "precision mediump float; uniform sampler2D t; varying vec2 uv; void main() { gl_FragColor = texture2D(t, uv); }";
    program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vs));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fs));
    /* Attribute locations take effect at link time, so this has to come before glLinkProgram for
       the pointer at index 0 to feed p. */
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);

    static unsigned char pixels[64 * 64 * 4];
    for (int i = 0; i < 64 * 64; ++i) {
        /* Squares of 8 by 8 pixels alternate: pixel 0 gives v = 40, and pixel 8, one square to the
           right, gives 230. */
        unsigned char v = ((i / 64 / 8 + i % 64 / 8) % 2) ? 230 : 40;
        pixels[i * 4 + 0] = v, pixels[i * 4 + 1] = 120, pixels[i * 4 + 2] = 255 - v, pixels[i * 4 + 3] = 255;
    }
    GLuint tex;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    /* The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
       be incomplete without this. */
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    /* Strip order, two floats a corner. The shader derives uv from them (-1 becomes 0, 1 becomes
       1) and shrinks the quad to 80% of the canvas each way. */
    static const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint buffer;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, 0);
}

/* Draws one picture and reports the milliseconds spent, from before event polling until the swap
   call returns, to the page's hook if it has defined one. */
static void frame(void) {
    double start = emscripten_get_now();
    /* Empties the event queue, discarding what it holds. */
    for (SDL_Event e; SDL_PollEvent(&e);) {
    }
    int w, h;
    /* Read again each frame so that the viewport follows a change in canvas size. */
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.1f, 0.1f, 0.15f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    SDL_GL_SwapWindow(window);
    EM_ASM({ if (Module.onFramePresented) Module.onFramePresented($0); }, emscripten_get_now() - start);
}

int main(void) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    window = SDL_CreateWindow("peer", 0, 0, 1280, 720, SDL_WINDOW_OPENGL);
    if (!window || !SDL_GL_CreateContext(window)) return 1;
    setUp();
    /* A rate of 0 runs frame from the browser's requestAnimationFrame. The final 1 leaves main at
       this call without returning, so the line below is not reached. */
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
