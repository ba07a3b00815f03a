// The window itself. Without an X display SDL's offscreen video driver stands in, so these run
// on a headless machine too; they are skipped only where no GL window can be made at all.
#include "host/desktop/desktop_main.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "host/log.h"

namespace {

bool canOpenGlWindow() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
    if (c) SDL_GL_DeleteContext(c);
    if (w) SDL_DestroyWindow(w);
    SDL_Quit();
    return c != nullptr;
}

host::DesktopOptions optionsFor(const std::string& scene) {
    host::DesktopOptions o;
    o.contentDir = STACKSERVE_CONTENT_DIR;
    o.dataDir = (std::filesystem::path(STACKSERVE_BINARY_DIR) / "desktop_test_data").string();
    std::filesystem::create_directories(o.dataDir);
    o.sceneName = scene;
    o.frameLimit = 30;
    return o;
}

}  // namespace

TEST(DesktopWindow, PlaysTheMenuForAFewFramesAndClosesCleanly) {
    if (!canOpenGlWindow()) GTEST_SKIP() << "no GL window can be opened here";
    host::LogCapture logs;
    EXPECT_EQ(host::runDesktop(optionsFor("Menu")), 0);
    for (const auto& e : logs.entries()) EXPECT_NE(e.level, host::LogLevel::Error) << e.message;
}

TEST(DesktopWindow, ASceneThatCannotBeLoadedIsAnErrorNamingIt) {
    if (!canOpenGlWindow()) GTEST_SKIP() << "no GL window can be opened here";
    host::LogCapture logs;
    EXPECT_NE(host::runDesktop(optionsFor("NoSuchScene")), 0);
    EXPECT_TRUE(logs.containsSubstring("NoSuchScene"));
}
