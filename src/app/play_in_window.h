// The game in the SDL2 backend's window (the desktop's, or the browser's canvas).
#pragma once

#include "app/options.h"

namespace app {

// Sets the game's world up from the options (options.dataDir: the settings store's folder) and
// runs the window's frame loop; returns the program's exit status.
int playInWindow(const AppOptions& options);

}  // namespace app
