// The game's window for a counted number of frames, then out: the start-up path of `stackserve`
// (the same world set-up and runWindow), timed from outside as a whole process.
//
//   window_start CONTENT_DIR [FRAMES] [SCENE]
//
// Prints "first frame shown at N" once the first frame is presented, N the monotonic clock in
// nanoseconds, for the caller to subtract its own reading taken before the exec. The settings
// store lives in a fresh folder under $TMPDIR, removed afterwards.
#include <time.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/game_components.h"
#include "host/sdl/window_main.h"
#include "host/scene_files.h"
#include "testkit/temp_folder.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: window_start CONTENT_DIR [FRAMES] [SCENE]\n";
        return 2;
    }
    testkit::TempFolder data("window-start");
    int status = 1;
    {
        registerGameComponents();
        host::World world(host::openSettingsStore(data.path()));
        world.setSceneSource(std::make_shared<host::SceneFiles>(argv[1]));
        host::WindowOptions o;
        o.contentDir = argv[1];
        o.frameLimit = argc > 2 ? std::atoi(argv[2]) : 1;
        // The peer's size: a window sized from the display would draw (and hold) more pixels.
        o.windowWidth = 1280;
        o.windowHeight = 720;
        if (argc > 3) o.firstScene = argv[3];
        o.firstFrameShown = [] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::cout << "first frame shown at " << (long long)now.tv_sec * 1000000000LL + now.tv_nsec << std::endl;
        };
        status = host::runWindow(world, o);
    }
    return status;
}
