// The desktop's `stackserve`: the game in a window, or with --headless the runner that plays a
// scene with scripted input (docs/runner.md). What it stores lives in the desktop's data folder
// unless --data-dir names another.
#include <iostream>

#include "app/headless_runner.h"
#include "app/play_in_window.h"
#include "app/program_start.h"
#include "host/data_folder.h"
#include "host/log.h"
#include "host/sdl/offscreen_picture_writer.h"

namespace {

// In a window the game's log is not printed; its warnings and errors are, one a line, so that a
// window that cannot open says why.
void printProblems(const host::LogEntry& e) {
    if (e.level == host::LogLevel::Error) std::cerr << "stackserve: " << e.message << '\n';
    if (e.level == host::LogLevel::Warning) std::cerr << "stackserve: warning: " << e.message << '\n';
}

int playHeadless(app::AppOptions o) {
    if (o.dataDir.empty()) o.dataDir = host::defaultDataDir();
    auto pictures = host::makeOffscreenPictureWriter(o.contentDir);
    return app::runHeadless(o, std::cout, std::cerr, *pictures);
}

int playWindowed(app::AppOptions o) {
    // A problem repeated every frame is printed once, then counted.
    static host::log::RepeatFolder problems(printProblems);
    host::log::addSink([](const host::LogEntry& e) {
        if (e.level != host::LogLevel::Debug) problems.write(e);
    });
    if (o.dataDir.empty()) o.dataDir = host::defaultDataDir();  // a folder it cannot make is printed
    return app::playInWindow(o, "window");
}

}  // namespace

int main(int argc, char** argv) {
    app::AppOptions options;
    if (auto done = app::readCommandLine(argc, argv, options)) return *done;
    return options.headless ? playHeadless(options) : playWindowed(options);
}
