// The desktop backend: an SDL2 window with an OpenGL picture of the scene, SDL audio, and mouse,
// touch and keyboard input. The game program calls runDesktop() when it is not run headless.
#pragma once

#include <cstdint>
#include <string>

namespace host {

struct DesktopOptions {
    std::string contentDir;        // the content folder (scenes, pictures, sounds, fonts)
    std::string dataDir;           // where the settings store lives
    std::string sceneName = "Menu";
    std::uint64_t seed = 1;
    std::string appVersion;        // empty: the build's version
    int windowWidth = 1280;
    int windowHeight = 720;
    int frameLimit = 0;            // stop after this many frames; 0: run until the window closes
};

// Opens the window, loads the scene and runs the frame loop until the window is closed.
// Returns the process exit code (non-zero when the window or the scene could not be opened;
// the reason is in the log).
int runDesktop(const DesktopOptions& options);

}  // namespace host
