/*
 * Renders a World without a window and hands the picture back as RGBA bytes or writes it to a PNG.
 * Each render goes through makeCurrent, which on first use opens the EGL display, context and
 * renderer, then through sizeTarget, which fits a framebuffer object to the requested size. The
 * renderer then draws into it, and the pixels are read back and flipped. The context and renderer
 * are kept between pictures, and the GL calls rely on that context being current.
 */
#include "host/sdl/offscreen_picture_writer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "host/sdl/gl.h"
#include "host/sdl/gl_renderer.h"
#include "host/sdl/png_file.h"

namespace host {

// Owns the EGL and GL handles. Fields still at their "none" values are skipped on destruction, so
// a half-built Context can be dropped at any point of makeCurrent.
struct OffscreenPictureWriter::Context {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;  // only where surfaceless contexts are not offered
    EGLContext context = EGL_NO_CONTEXT;
    GLuint framebuffer = 0, colour = 0;
    int width = 0, height = 0;

    ~Context() {
        if (display == EGL_NO_DISPLAY) return;
        if (context != EGL_NO_CONTEXT) {
            // The GL names can only be deleted while their own context is current; it is then
            // released, because EGL puts off destroying a context that is still current.
            eglMakeCurrent(display, surface, surface, context);
            if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
            if (colour) glDeleteRenderbuffers(1, &colour);
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display, context);
        }
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        eglTerminate(display);
    }
};

namespace {

// Call it straight after the failing EGL call: eglGetError reports the latest call's result and
// resets it. The longest text, "0x" with eight digits and the terminator, takes 11 of the 16
// characters.
std::string eglProblem(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", unsigned(eglGetError()));
    return std::string("offscreen pictures: ") + what + " (EGL error " + code + ")";
}

// Matches whole space-separated words. Looking for "EGL_EXT_platform" in "EGL_EXT_platform_base"
// finds the text, but the next character is '_', so the search moves on and returns false.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// The surfaceless platform needs no display server; the default display is the fallback.
EGLDisplay openDisplay() {
    // Client extensions are queried without a display; where EGL does not support that, the result
    // is null, hasExtension says false and the default display is used.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
        }
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
}

}  // namespace

OffscreenPictureWriter::OffscreenPictureWriter(std::string contentDir) : contentDir_(std::move(contentDir)) {}

// The renderer must go first, with its context current, since it holds GL objects; context_ is
// destroyed afterwards as a member.
OffscreenPictureWriter::~OffscreenPictureWriter() {
    if (context_ && context_->context != EGL_NO_CONTEXT) {
        eglMakeCurrent(context_->display, context_->surface, context_->surface, context_->context);
        renderer_.reset();
    }
}

void OffscreenPictureWriter::makeCurrent() {
    if (context_) {
        if (!eglMakeCurrent(context_->display, context_->surface, context_->surface, context_->context))
            throw PictureError(eglProblem("cannot make the context current"));
        return;
    }
    // Built in a local, so a throw before the move below closes what was opened and leaves
    // context_ empty; the next picture then starts afresh.
    auto c = std::make_unique<Context>();
    c->display = openDisplay();
    if (c->display == EGL_NO_DISPLAY) throw PictureError(eglProblem("no EGL display (is Mesa's libEGL installed?)"));
    if (!eglBindAPI(EGL_OPENGL_API)) throw PictureError(eglProblem("desktop OpenGL is not available through EGL"));
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                             EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(c->display, wanted, &config, 1, &count);
    bool surfaceless = hasExtension(eglQueryString(c->display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    if (count < 1 && !surfaceless) throw PictureError(eglProblem("no usable EGL configuration"));
    // A missing config gets this far only with surfaceless contexts.
    c->context = eglCreateContext(c->display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    if (c->context == EGL_NO_CONTEXT) throw PictureError(eglProblem("cannot create an OpenGL context"));
    if (!surfaceless) {
        // One pixel is enough: the surface only lets the context become current, while drawing
        // goes to the framebuffer object.
        const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        c->surface = eglCreatePbufferSurface(c->display, config, size);
        if (c->surface == EGL_NO_SURFACE) throw PictureError(eglProblem("cannot create a pbuffer"));
    }
    if (!eglMakeCurrent(c->display, c->surface, c->surface, c->context))
        throw PictureError(eglProblem("cannot make the context current"));
    context_ = std::move(c);
    try {
        renderer_ = std::make_unique<GlRenderer>(contentDir_);
    } catch (const std::exception& e) {
        throw PictureError(std::string("offscreen pictures: ") + e.what());
    }
}

// Needs a current context. The size is recorded only once the framebuffer is complete, and a
// repeated size returns early without binding anything.
void OffscreenPictureWriter::sizeTarget(int width, int height) {
    Context& c = *context_;
    if (c.framebuffer && c.width == width && c.height == height) return;
    if (!c.framebuffer) glGenFramebuffers(1, &c.framebuffer);
    if (!c.colour) glGenRenderbuffers(1, &c.colour);
    glBindRenderbuffer(GL_RENDERBUFFER, c.colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, c.colour);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw PictureError("offscreen pictures: the framebuffer is incomplete at " + std::to_string(width) + " x " +
                           std::to_string(height));
    c.width = width;
    c.height = height;
}

std::vector<std::uint8_t> OffscreenPictureWriter::render(World& world, int width, int height) {
    // At the limit, 8192 x 8192 x 4 is 256 MiB, and two such buffers exist during the flip.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        throw PictureError("offscreen pictures: bad size " + std::to_string(width) + " x " + std::to_string(height));
    makeCurrent();
    sizeTarget(width, height);
    // Bound again because sizeTarget may have returned early, and the renderer draws into
    // whichever framebuffer is bound.
    glBindFramebuffer(GL_FRAMEBUFFER, context_->framebuffer);
    renderer_->draw(world, width, height);
    glFinish();

    std::vector<std::uint8_t> bottomUp(std::size_t(width) * std::size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    const std::size_t rowBytes = std::size_t(width) * 4;
    // GL returns the bottom row first: with height 3, rows 0, 1, 2 are copied from rows 2, 1, 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[std::size_t(y) * rowBytes], &bottomUp[std::size_t(height - 1 - y) * rowBytes], rowBytes);
    return topDown;
}

void OffscreenPictureWriter::write(World& world, const std::string& pngPath) {
    const Screen& screen = world.screen();
    // The picture is rendered before writePng is entered, so a PictureError from render leaves
    // pngPath untouched.
    writePng(pngPath, screen.width, screen.height, render(world, screen.width, screen.height));
}

std::unique_ptr<PictureWriter> makeOffscreenPictureWriter(const std::string& contentDir) {
    return std::make_unique<OffscreenPictureWriter>(contentDir);
}

}  // namespace host
