// The browser's `stackserve`: the game on the page's canvas. Its loop runs on after main returns;
// the settings live in the browser's storage for this site.
#include <emscripten/emscripten.h>

#include "app/headless_runner.h"
#include "app/play_in_window.h"
#include "app/program_start.h"
#include "host/log.h"

namespace {

// The browser keeps each site's storage apart; the folder only names the storage key.
const char* const kStorageFolder = "/stackserve";

}  // namespace

int main(int argc, char** argv) {
    // The browser's console is the web build's log: its warnings and errors always, the game's
    // debug lines only when the page was opened with ?debug (a line a frame would flood it).
    bool debugLog = EM_ASM_INT({ return Module.debugLog ? 1 : 0; }) != 0;
    host::log::setEchoToStderr(true, debugLog ? host::LogLevel::Debug : host::LogLevel::Warning);
    app::AppOptions options;
    if (auto done = app::readCommandLine(argc, argv, options)) return *done;
    if (options.dataDir.empty()) options.dataDir = kStorageFolder;
    // Getting back here means the game could not start: the page must say so rather than show a
    // still canvas.
    if (int code = app::playInWindow(options, "browser"); code != 0) emscripten_force_exit(code);
    return app::kExitOk;
}
