// `stackserve` built without the SDL2 backend: only the headless runner (docs/runner.md); a
// request for the window is refused. What it stores lives in the desktop's data folder unless
// --data-dir names another.
#include <iostream>

#include "app/headless_runner.h"
#include "app/program_start.h"
#include "host/data_folder.h"

int main(int argc, char** argv) {
    app::AppOptions options;
    if (auto done = app::readCommandLine(argc, argv, options)) return *done;
    if (!options.headless) {
        std::cerr << "stackserve: this build has no window (it was built without the desktop backend); "
                     "run it with --headless\n";
        return app::kExitFailed;
    }
    if (options.dataDir.empty()) options.dataDir = host::defaultDataDir();
    return app::runHeadless(options, std::cout, std::cerr);
}
