#include "host/sdl/window_main.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "host/frame_pacer.h"
#include "host/sdl/gl_renderer.h"
#include "host/sdl/platform.h"
#include "host/sdl/sdl_audio_output.h"
#include "host/sdl/sdl_input.h"
#include "host/sdl/window_keeper.h"
#include "host/log.h"
#include "host/world_internals.h"

namespace host {
namespace {

World* theRunningWorld = nullptr;
Recorder* theRunningRecorder = nullptr;

constexpr double kLongestFrame = 0.1;  // a stall (window dragged, debugger) is not game time

// Draws and plays at "present"; the loop shows the picture after the frame.
class DesktopPresenter : public Presenter {
public:
    DesktopPresenter(GlRenderer& renderer, SdlAudioOutput& audio) : renderer_(renderer), audio_(audio) {}
    void present(World& world) override {
        drew_ = renderer_.drawIfChanged(world, world.screen().width, world.screen().height);
        audio_.update(world);
    }
    // Whether this frame drew a new picture to show; a still scene is not drawn again.
    bool drew() const { return drew_; }

private:
    GlRenderer& renderer_;
    SdlAudioOutput& audio_;
    bool drew_ = false;
};

bool isInvisibleDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

std::string noDisplayMessage(const char* driver) {
    std::string where = driver ? std::string("SDL video driver \"") + driver + "\" draws nowhere"
                               : "no DISPLAY or WAYLAND_DISPLAY";
    return "no display to show the window on (" + where + "); run with --headless to play without a window";
}

struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~SdlSession() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

WindowGeometry geometryOf(SDL_Window* window) {
    WindowGeometry g;
    SDL_GetWindowSize(window, &g.windowWidth, &g.windowHeight);
    drawableSize(window, &g.drawableWidth, &g.drawableHeight);
    return g;
}

void followSleepSetting(const Screen& screen, bool& screenSaverOff) {
    bool wantOff = screen.sleepTimeout == Screen::Sleep::NeverSleep;
    if (wantOff == screenSaverOff) return;
    screenSaverOff = wantOff;
    if (wantOff)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool startVideo(const WindowOptions& options) {
    // Each finger is taken once: as a touch, never also as a mouse click, and a mouse click
    // never as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::error(std::string("cannot start the window system: ") + SDL_GetError());
        return false;
    }
    if (!options.allowInvisible && isInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        log::error(noDisplayMessage(SDL_GetCurrentVideoDriver()));
        return false;
    }
    return true;
}

// On the desktop at `place`; in the browser on the page's canvas (its size is the page's).
bool openWindow(SdlSession& sdl, const WindowPlace& place, Uint32 flags) {
    setGlAttributes();
    const PixelRect& r = place.windowed;
    sdl.window = SDL_CreateWindow("Stack & Serve", r.x, r.y, std::max(kSmallestWindowSide, r.width),
                                  std::max(kSmallestWindowSide, r.height), SDL_WINDOW_OPENGL | platformWindowFlags() | flags);
    if (!sdl.window) {
        log::error(std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    sdl.context = createGlContext(sdl.window);
    if (!sdl.context) {
        log::error(std::string("cannot create an OpenGL context: ") + SDL_GetError());
        return false;
    }
    return true;
}

// The user's first preferred language as SDL reports it (it also asks the desktop, not only the
// environment); the locale variables where this SDL cannot tell.
std::string preferredLanguage() {
#if SDL_VERSION_ATLEAST(2, 0, 14)
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string first = locales[0].language ? locales[0].language : "";
        SDL_free(locales);
        if (!first.empty()) return languageOfLocale(first);
    }
#endif
    return systemLanguage();
}

// Vsync only where the display's refresh is the scene's rate: at any other rate a swap that
// waits for the display would hold the frames to the refresh instead (the pacer does the rest).
bool wantsVsync(SDL_Window* window, int targetFrameRate) {
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window, &mode) != 0 || mode.refresh_rate <= 0) return false;
    return mode.refresh_rate == FramePacer::rateFor(targetFrameRate);
}

// Everything a running window holds, on the heap: in the browser the frame loop outlives the
// stack of runWindow() (the browser calls each frame after it has left).
struct RunningWindow {
    std::shared_ptr<void> keepAlive;  // destroyed last: what the world and recorder live in
    World& world;
    SdlSession sdl;  // before the renderer: the GL context outlives it
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<SdlAudioOutput> audio;
    std::unique_ptr<DesktopPresenter> presenter;
    std::unique_ptr<WindowKeeper> keeper;  // the desktop's; the browser's page places the canvas
    WindowOptions options;
    InputCollector input;
    bool screenSaverOff = false;
    int vsyncFor = 0;  // the rate the swap interval was last chosen for
    FramePacer pacer;
    Uint64 last = 0;
    long frames = 0;

    explicit RunningWindow(World& w) : world(w) {}
    ~RunningWindow() {
        world.setPresenter(nullptr);
        WorldInternals::setBugReportSaver(world, nullptr);
        if (theRunningWorld == &world) theRunningWorld = nullptr;
        renderer.reset();
    }

    void saveBugReport() {
        if (!options.saveBugReport) return;
        std::string said = options.saveBugReport();
        SDL_SetWindowTitle(sdl.window, ("Stack & Serve: " + said).c_str());
    }

    void recordWindowEvent(Uint8 event) {
        if (!options.recorder) return;
        switch (event) {
            case SDL_WINDOWEVENT_FOCUS_LOST: options.recorder->windowEvent(WindowEvent::FocusLost); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: options.recorder->windowEvent(WindowEvent::FocusGained); break;
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_MINIMIZED: options.recorder->windowEvent(WindowEvent::Hidden); break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED: options.recorder->windowEvent(WindowEvent::Shown); break;
            default: break;
        }
    }

    bool frame() {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        WindowGeometry g = geometryOf(sdl.window);
        bool running = true;
        for (SDL_Event e; SDL_PollEvent(&e);) {
            if (e.type == SDL_WINDOWEVENT) {
                renderer->invalidate();  // shown, uncovered, resized...
                recordWindowEvent(e.window.event);
            }
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F8 && !e.key.repeat) saveBugReport();
            if (keeper) keeper->follow(sdl.window, e);
            running = feedEvent(input, e, g) && running;
        }
        if (!running) {
            if (keeper) keeper->save();
            if (options.recorder) options.recorder->finish();
            return false;
        }
        if (keeper) keeper->saveIfSettled(sdl.window);
        world.screen().width = g.drawableWidth;
        world.screen().height = g.drawableHeight;

        const int rate = FramePacer::rateFor(world.time().targetFrameRate());
        if (!pacedByDisplay() && rate != vsyncFor) {
            vsyncFor = rate;
            SDL_GL_SetSwapInterval(wantsVsync(sdl.window, rate) ? 1 : 0);
        }

        double delta = std::min(kLongestFrame, double(frameStart - last) / double(SDL_GetPerformanceFrequency()));
        last = frameStart;
        InputState frameInput = input.beginFrame();
        // The frame that tells of a suspension counts none of the time spent away: a level
        // pauses in it with its clock where it stood.
        if (frameInput.suspended) delta = 0;
        if (options.recorder) options.recorder->frameStarting(delta, frameInput);
        world.setInput(std::move(frameInput));
        world.step(delta);
        if (options.recorder) options.recorder->frameDone();
        auto swapStart = FramePacer::Clock::now();
        // A still scene is not drawn again; the window (or the canvas) keeps showing the last.
        if (presenter->drew()) SDL_GL_SwapWindow(sdl.window);
        auto swapTook = FramePacer::Clock::now() - swapStart;
        if (frames++ == 0 && options.firstFrameShown) options.firstFrameShown();
        followSleepSetting(world.screen(), screenSaverOff);
        if (!pacedByDisplay()) pacer.pace(world.time().targetFrameRate(), swapTook);
        return true;
    }
};

}  // namespace

bool hasVisibleDisplay() {
    if (pageIsTheDisplay()) return true;
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen) return !isInvisibleDriver(chosen);
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

World* runningWorld() { return theRunningWorld; }

Recorder* runningRecorder() { return theRunningWorld ? theRunningRecorder : nullptr; }

int runWindow(World& world, const WindowOptions& options) {
    if (!options.allowInvisible && !hasVisibleDisplay()) {
        log::error(noDisplayMessage(nullptr));
        return 1;
    }
    auto window = std::make_shared<RunningWindow>(world);
    window->keepAlive = options.keepAlive;
    if (!startVideo(options)) return 1;
    WindowPlace place{{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.windowWidth > 0 ? options.windowWidth : 1280,
                       options.windowHeight > 0 ? options.windowHeight : 720}};
    Uint32 placeFlags = 0;
    if (!pageIsTheDisplay()) {
        window->keeper = std::make_unique<WindowKeeper>(world.settings(), options.windowWidth, options.windowHeight);
        place = window->keeper->opening();
        placeFlags = window->keeper->openingFlags();
    }
    if (!openWindow(window->sdl, place, placeFlags)) return 1;

    try {
        window->renderer = std::make_unique<GlRenderer>(options.contentDir);
        WindowGeometry g = geometryOf(window->sdl.window);
        world.screen().width = g.drawableWidth;
        world.screen().height = g.drawableHeight;
        world.strings().setLanguage(options.language.empty() ? preferredLanguage() : options.language);
        if (options.recorder) {
            RecordingHeader h = options.recording;
            h.firstScene = options.firstScene;
            options.recorder->begin(world, h);
        }
        world.loadSceneNow(options.firstScene);
        if (options.recorder) options.recorder->loaded();
    } catch (const std::exception& e) {
        log::error(std::string("cannot start the game: ") + e.what());
        return 1;
    }
    window->audio = std::make_unique<SdlAudioOutput>();
    window->presenter = std::make_unique<DesktopPresenter>(*window->renderer, *window->audio);
    world.setPresenter(window->presenter.get());
    theRunningWorld = &world;
    theRunningRecorder = options.recorder;
    window->options = options;
    WorldInternals::setBugReportSaver(world, [w = window.get()] { w->saveBugReport(); });
    window->last = SDL_GetPerformanceCounter();
    runMainLoop([window] { return window->frame(); }, options.frameLimit);
    return 0;
}

}  // namespace host
