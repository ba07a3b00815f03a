/* The bare peer of the game's start: the least a program can do to show a picture with the same
 * libraries. It decodes one PNG, and either opens an SDL2 window of the game's size with an
 * OpenGL 2.1 context, draws the picture as one textured quad and presents it once (window mode),
 * or draws the same quad into a framebuffer of an EGL context with no display, reads it back and
 * writes it as a PNG (offscreen mode, the peer of the headless picture at frame 0).
 *
 *   quad_peer window PICTURE.png [WIDTH HEIGHT]
 *   quad_peer offscreen PICTURE.png OUT.png [WIDTH HEIGHT]
 *
 * Prints "first frame shown at N" once the frame is presented (N the monotonic clock in
 * nanoseconds) and exits 0; offscreen, it exits 0 once the PNG is written. */
#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static const char* kVertex =
    "#version 120\nattribute vec2 position; attribute vec2 uv; varying vec2 vUv;\n"
    "void main() { vUv = uv; gl_Position = vec4(position, 0.0, 1.0); }\n";
static const char* kFragment =
    "#version 120\nuniform sampler2D picture; varying vec2 vUv;\n"
    "void main() { gl_FragColor = texture2D(picture, vUv); }\n";

static int fail(const char* what) {
    fprintf(stderr, "quad_peer: %s\n", what);
    return 1;
}

static unsigned char* readPicture(const char* path, int* w, int* h) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return NULL;
    image.format = PNG_FORMAT_RGBA;
    unsigned char* pixels = malloc(PNG_IMAGE_SIZE(image));
    if (!pixels || !png_image_finish_read(&image, NULL, pixels, 0, NULL)) return NULL;
    *w = (int)image.width;
    *h = (int)image.height;
    return pixels;
}

static GLuint shader(GLenum kind, const char* text) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, NULL);
    glCompileShader(s);
    return s;
}

/* One textured quad over the whole target, as the game's renderer draws its background. */
static void drawQuad(const unsigned char* pixels, int pw, int ph, int width, int height) {
    GLuint program = glCreateProgram();
    glAttachShader(program, shader(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, shader(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(program);
    glUseProgram(program);
    GLuint texture, buffer;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pw, ph, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const float quad[] = {-1, -1, 0, 1, 1, -1, 1, 1, -1, 1, 0, 0, 1, 1, 1, 0};
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    GLint position = glGetAttribLocation(program, "position"), uv = glGetAttribLocation(program, "uv");
    glEnableVertexAttribArray((GLuint)position);
    glEnableVertexAttribArray((GLuint)uv);
    glVertexAttribPointer((GLuint)position, 2, GL_FLOAT, GL_FALSE, 16, NULL);
    glVertexAttribPointer((GLuint)uv, 2, GL_FLOAT, GL_FALSE, 16, (const void*)8);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

static int window(const unsigned char* pixels, int pw, int ph, int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* w = SDL_CreateWindow("quad peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) return fail(SDL_GetError());
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c) return fail(SDL_GetError());
    for (SDL_Event e; SDL_PollEvent(&e);) {
    }
    drawQuad(pixels, pw, ph, width, height);
    SDL_GL_SwapWindow(w);
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    printf("first frame shown at %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    fflush(stdout);
    SDL_GL_DeleteContext(c);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

static int offscreen(const unsigned char* pixels, int pw, int ph, const char* out, int width, int height) {
    EGLDisplay d = EGL_NO_DISPLAY;
    PFNEGLGETPLATFORMDISPLAYEXTPROC platformDisplay =
        (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (platformDisplay) d = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL);
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, NULL, NULL)) return fail("no EGL display");
    if (!eglBindAPI(EGL_OPENGL_API)) return fail("no desktop OpenGL through EGL");
    EGLContext c = eglCreateContext(d, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, NULL);
    if (c == EGL_NO_CONTEXT || !eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, c)) return fail("no EGL context");
    GLuint fb, colour;
    glGenFramebuffers(1, &fb);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    drawQuad(pixels, pw, ph, width, height);
    glFinish();
    unsigned char* read = malloc((size_t)width * (size_t)height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, read);
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)width;
    image.height = (png_uint_32)height;
    image.format = PNG_FORMAT_RGBA;
    /* A negative row stride tells libpng the rows are bottom-up. */
    if (!png_image_write_to_file(&image, out, 0, read, -width * 4, NULL))
        return fail("cannot write the PNG");
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(d, c);
    eglTerminate(d);
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 3) return fail("usage: quad_peer window|offscreen PICTURE.png [OUT.png] [WIDTH HEIGHT]");
    int off = strcmp(argv[1], "offscreen") == 0;
    int sizeAt = off ? 4 : 3;
    int width = argc > sizeAt + 1 ? atoi(argv[sizeAt]) : 1280, height = argc > sizeAt + 1 ? atoi(argv[sizeAt + 1]) : 720;
    int pw = 0, ph = 0;
    unsigned char* pixels = readPicture(argv[2], &pw, &ph);
    if (!pixels) return fail("cannot read the picture");
    if (off) return argc > 3 ? offscreen(pixels, pw, ph, argv[3], width, height) : fail("offscreen needs OUT.png");
    return window(pixels, pw, ph, width, height);
}
