// What every platform's `main` does first, and the game in a window where there is one.
#pragma once

#include <optional>

#include "app/options.h"

namespace app {

// Reads the command line into `options`. Returns the exit status when the program is done
// already (--help printed, or bad options reported on stderr); nothing when it is to run.
std::optional<int> readCommandLine(int argc, char** argv, AppOptions& options);

}  // namespace app
