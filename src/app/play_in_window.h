// The game in the SDL2 backend's window (the desktop's, or the browser's canvas).
#pragma once

#include "app/options.h"

namespace app {

// Sets the game's world up from the options (options.dataDir: the settings store's folder) and
// runs the window's frame loop; returns the program's exit status. Unless options.noRecord, the
// game is recorded (into the data folder's recordings/; in the browser, into its storage), its
// header saying `recordedBy` ("window", "browser"), and F8 saves the last minute as a bug report.
int playInWindow(const AppOptions& options, const char* recordedBy);

}  // namespace app
