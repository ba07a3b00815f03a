#include "app/play_in_window.h"

#include <exception>
#include <iostream>
#include <memory>

#include "app/game_world.h"
#include "app/headless_runner.h"
#include "host/sdl/window_main.h"

namespace app {

int playInWindow(const AppOptions& o) {
    GameWorldSetup setup;
    setup.contentDir = o.contentDir;
    setup.dataDir = o.dataDir;
    setup.seed = o.seed;
    setup.appVersion = o.appVersion;
    std::unique_ptr<host::World> world;
    try {
        world = makeGameWorld(setup);
    } catch (const std::exception& e) {
        std::cerr << "stackserve: cannot start the game: " << e.what() << '\n';
        return kExitFailed;
    }
    host::WindowOptions w;
    w.contentDir = o.contentDir;
    w.firstScene = o.sceneName;
    return host::runWindow(*world, w);
}

}  // namespace app
