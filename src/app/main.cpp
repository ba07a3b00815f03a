// The `stackserve` program: the game in a window, or with --headless the runner that plays a
// scene with scripted input (docs/runner.md).
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_world.h"
#include "app/headless_runner.h"
#include "app/options.h"

#ifdef STACKSERVE_HAS_DESKTOP
#include "host/sdl/window_main.h"
#include "host/data_folder.h"
#include "host/log.h"
#ifndef __EMSCRIPTEN__
#define STACKSERVE_HAS_OFFSCREEN 1
#include "host/sdl/offscreen_picture_writer.h"
#endif
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace {

#if defined(STACKSERVE_HAS_DESKTOP) && !defined(__EMSCRIPTEN__)
// In a window the game's log is not printed; its warnings and errors are, one a line, so that a
// window that cannot open says why.
void printProblems(const host::LogEntry& e) {
    if (e.level == host::LogLevel::Error) std::cerr << "stackserve: " << e.message << '\n';
    if (e.level == host::LogLevel::Warning) std::cerr << "stackserve: warning: " << e.message << '\n';
}
#endif

#ifdef STACKSERVE_HAS_DESKTOP
#ifdef __EMSCRIPTEN__
constexpr const char* kRecordedBy = "browser";
#else
constexpr const char* kRecordedBy = "window";
#endif
constexpr int kRecordingsKept = 10;
constexpr double kBugReportSeconds = 60;

// Each game in the window is recorded into the data folder's recordings/, the newest kept.
std::unique_ptr<host::Recorder> startRecording(const std::string& dataDir) {
    try {
        std::string path = host::newRecordingPath(dataDir + "/recordings", kRecordingsKept);
        return std::make_unique<host::Recorder>(host::recordingFile(path));
    } catch (const std::exception& e) {
        std::cerr << "stackserve: warning: this game is not recorded: " << e.what() << '\n';
        return nullptr;
    }
}

// The last minute of play, as a recording the player can attach to a bug report.
void saveBugReport(const host::Recorder& recorder, const std::string& dataDir) {
    try {
        std::string path = host::newRecordingPath(dataDir + "/bug-reports", 1000);
        std::string bytes = recorder.reportSoFar(kBugReportSeconds);
        auto out = host::recordingFile(path);
        out->write(bytes);
        std::cerr << "stackserve: the last minute of play is saved in " << path << " (attach it to the bug report)\n";
    } catch (const std::exception& e) {
        std::cerr << "stackserve: the bug report could not be saved: " << e.what() << '\n';
    }
}
#endif

int runWindow(const app::AppOptions& o) {
#ifdef STACKSERVE_HAS_DESKTOP
#ifndef __EMSCRIPTEN__  // (the browser's console has the whole log)
    // A problem repeated every frame is printed once, then counted.
    static host::log::RepeatFolder problems(printProblems);
    host::log::addSink([](const host::LogEntry& e) {
        if (e.level != host::LogLevel::Debug) problems.write(e);
    });
#endif
    app::GameWorldSetup setup;
    setup.contentDir = o.contentDir;
    setup.dataDir = o.dataDir.empty() ? host::defaultDataDir() : o.dataDir;
    setup.seed = o.seed;
    setup.appVersion = o.appVersion;
    // Before the world: the world's store reports to it.
    std::unique_ptr<host::Recorder> recorder = o.noRecord ? nullptr : startRecording(setup.dataDir);
    setup.recorder = recorder.get();
    std::unique_ptr<host::World> world;
    try {
        world = app::makeGameWorld(setup);
    } catch (const std::exception& e) {
        std::cerr << "stackserve: cannot start the game: " << e.what() << '\n';
        return app::kExitFailed;
    }
    host::WindowOptions w;
    w.contentDir = o.contentDir;
    w.firstScene = o.sceneName;
    if (recorder) {
        w.recorder = recorder.get();
        w.recording = {.contentDigest = host::contentDigest(o.contentDir), .seed = o.seed, .recordedBy = kRecordedBy};
        w.saveBugReport = [&recorder, dir = setup.dataDir] { saveBugReport(*recorder, dir); };
    }
    return host::runWindow(*world, w);
#else
    (void)o;
    std::cerr << "stackserve: this build has no window (it was built without the desktop backend); "
                 "run it with --headless\n";
    return app::kExitFailed;
#endif
}

#ifndef __EMSCRIPTEN__
int runWithoutWindow(const app::AppOptions& o) {
#ifdef STACKSERVE_HAS_OFFSCREEN
    auto pictures = host::makeOffscreenPictureWriter(o.contentDir);
    return app::runHeadless(o, std::cout, std::cerr, *pictures);
#else
    return app::runHeadless(o, std::cout, std::cerr);
#endif
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // The browser's console is the web build's log: its warnings and errors always, the game's
    // debug lines only when the page was opened with ?debug (a line a frame would flood it).
    bool debugLog = EM_ASM_INT({ return Module.debugLog ? 1 : 0; }) != 0;
    host::log::setEchoToStderr(true, debugLog ? host::LogLevel::Debug : host::LogLevel::Warning);
#endif
    app::AppOptions options;
    try {
        options = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const app::OptionsError& e) {
        std::cerr << "stackserve: " << e.what() << '\n';
        return app::kExitBadInput;
    }
    if (options.help) {
        std::cout << app::usage();
        return app::kExitOk;
    }
#ifdef __EMSCRIPTEN__
    // In the browser the loop runs on after main; getting here means the game could not start,
    // and the page must say so rather than show a still canvas.
    if (int code = runWindow(options); code != 0) emscripten_force_exit(code);
    return app::kExitOk;
#else
    return options.headless ? runWithoutWindow(options) : runWindow(options);
#endif
}
