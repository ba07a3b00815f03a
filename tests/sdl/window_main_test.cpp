// The window itself. Without an X display SDL's offscreen video driver stands in, so these run
// on a headless machine too (the window options allow an invisible window for that); they are
// skipped only where no GL window can be made at all.
#include "host/sdl/window_main.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/game_components.h"
#include "host/log.h"
#include "host/scene_files.h"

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

// The world as the program hands it over: the game's components, a settings store, the content.
std::unique_ptr<host::World> gameWorld() {
    registerGameComponents();
    std::string dataDir = (std::filesystem::path(STACKSERVE_BINARY_DIR) / "desktop_test_data").string();
    std::filesystem::create_directories(dataDir);
    auto world = std::make_unique<host::World>(host::openSettingsStore(dataDir));
    world->setSceneSource(std::make_shared<host::SceneFiles>(STACKSERVE_CONTENT_DIR));
    return world;
}

host::WindowOptions optionsFor(const std::string& scene) {
    host::WindowOptions o;
    o.contentDir = STACKSERVE_CONTENT_DIR;
    o.firstScene = scene;
    o.frameLimit = 30;
    o.allowInvisible = true;
    return o;
}

// Sets (or with nullopt removes) environment variables for one test, and puts them back.
class ScopedEnv {
public:
    void set(const char* name, std::optional<std::string> value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        apply(name, value);
    }
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) apply(it->first.c_str(), it->second);
    }

private:
    static void apply(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(DesktopWindow, PlaysTheMenuForAFewFramesAndClosesCleanly) {
    if (!canOpenGlWindow()) GTEST_SKIP() << "no GL window can be opened here";
    host::LogCapture logs;
    auto world = gameWorld();
    EXPECT_EQ(host::runWindow(*world, optionsFor("Menu")), 0);
    EXPECT_EQ(world->activeSceneName(), "Menu");
    for (const auto& e : logs.entries()) EXPECT_NE(e.level, host::LogLevel::Error) << e.message;
}

TEST(DesktopWindow, ASceneThatCannotBeLoadedIsAnErrorNamingIt) {
    if (!canOpenGlWindow()) GTEST_SKIP() << "no GL window can be opened here";
    host::LogCapture logs;
    auto world = gameWorld();
    EXPECT_NE(host::runWindow(*world, optionsFor("NoSuchScene")), 0);
    EXPECT_TRUE(logs.containsSubstring("NoSuchScene"));
}

// Without a display the program must not run on drawing nowhere: one error line that says how
// to play without a window, and a failing exit code.
TEST(DesktopWindow, WithoutAVisibleDisplayItRefusesAndPointsToHeadless) {
    struct Case {
        const char* what;
        std::optional<std::string> display, wayland, driver;
    };
    const Case cases[] = {
        {"no display at all", std::nullopt, std::nullopt, std::nullopt},
        {"the dummy driver chosen", ":0", std::nullopt, "dummy"},
        {"the offscreen driver chosen", std::nullopt, "wayland-0", "offscreen"},
        {"SDL falls back to offscreen", std::nullopt, std::nullopt, "x11,wayland,offscreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv env;
        env.set("DISPLAY", c.display);
        env.set("WAYLAND_DISPLAY", c.wayland);
        env.set("SDL_VIDEODRIVER", c.driver);
        env.set("SDL_AUDIODRIVER", "dummy");
        host::LogCapture logs;
        auto world = gameWorld();
        host::WindowOptions o = optionsFor("Menu");
        o.allowInvisible = false;
        EXPECT_EQ(host::runWindow(*world, o), 1);
        ASSERT_EQ(logs.entries().size(), 1u);
        EXPECT_EQ(logs.entries()[0].level, host::LogLevel::Error);
        EXPECT_NE(logs.entries()[0].message.find("no display"), std::string::npos) << logs.entries()[0].message;
        EXPECT_NE(logs.entries()[0].message.find("--headless"), std::string::npos) << logs.entries()[0].message;
        EXPECT_EQ(world->activeSceneName(), "") << "no scene is played when there is nothing to show it on";
    }
}

TEST(DesktopWindow, ADisplayNamedInTheEnvironmentCountsAsVisible) {
    ScopedEnv env;
    env.set("SDL_VIDEODRIVER", std::nullopt);
    env.set("WAYLAND_DISPLAY", std::nullopt);
    env.set("DISPLAY", ":0");
    EXPECT_TRUE(host::hasVisibleDisplay());
    env.set("DISPLAY", std::nullopt);
    EXPECT_FALSE(host::hasVisibleDisplay());
    env.set("SDL_VIDEODRIVER", "kmsdrm");  // a console screen chosen by hand
    EXPECT_TRUE(host::hasVisibleDisplay());
}
