#include "app/play_in_window.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/game_world.h"
#include "app/headless_runner.h"
#include "host/sdl/window_main.h"
#ifdef __EMSCRIPTEN__
#include "host/web/browser_recording.h"
#endif

namespace app {

namespace {

constexpr int kRecordingsKept = 10;
constexpr double kBugReportSeconds = 60;

// Each game in the window is recorded: into the data folder's recordings/ on the desktop, into
// the browser's storage on the web, the newest kept.
std::unique_ptr<host::Recorder> startRecording(const std::string& dataDir) {
    try {
#ifdef __EMSCRIPTEN__
        (void)dataDir;
        return std::make_unique<host::Recorder>(host::browserRecording(kRecordingsKept));
#else
        std::string path = host::newRecordingPath(dataDir + "/recordings", kRecordingsKept);
        return std::make_unique<host::Recorder>(host::recordingFile(path));
#endif
    } catch (const std::exception& e) {
        std::cerr << "stackserve: warning: this game is not recorded: " << e.what() << '\n';
        return nullptr;
    }
}

// The last minute of play, as a recording the player can attach to a bug report (in the
// browser a download); what to tell the player.
std::string saveBugReport(const host::Recorder& recorder, const std::string& dataDir) {
    try {
        std::string bytes = recorder.reportSoFar(kBugReportSeconds);
#ifdef __EMSCRIPTEN__
        (void)dataDir;
        std::string name = "stackserve-report-" +
                           std::filesystem::path(host::newRecordingPath("/tmp/bug-reports", 1)).filename().string();
        host::offerDownload(name, bytes);
        return "the last minute of play is downloaded as " + name;
#else
        std::string path = host::newRecordingPath(dataDir + "/bug-reports", 1000);
        auto out = host::recordingFile(path);
        out->write(bytes);
        std::cerr << "stackserve: the last minute of play is saved in " << path << " (attach it to the bug report)\n";
        return "the last minute of play is saved in " + path;
#endif
    } catch (const std::exception& e) {
        std::cerr << "stackserve: the bug report could not be saved: " << e.what() << '\n';
        return std::string("the bug report could not be saved: ") + e.what();
    }
}

// The digest recordings name the content by. The web build packs the one its build computed
// beside the content folder (web/CMakeLists.txt: /content.digest); computing it here would read
// the whole package before the first frame. Elsewhere, or for another folder, it is computed.
std::string contentDigestOf(const std::string& dir) {
#ifdef __EMSCRIPTEN__
    std::ifstream packed(dir + ".digest", std::ios::binary);
    std::string digest;
    if (packed >> digest && digest.size() == 16) return digest;
#endif
    return host::contentDigest(dir);
}

}  // namespace

// What a window plays: the world and its recorder (the recorder first: the world's store
// reports to it, so it outlives the world).
struct Session {
    std::unique_ptr<host::Recorder> recorder;
    std::unique_ptr<host::World> world;
};

int playInWindow(const AppOptions& o, const char* recordedBy) {
    GameWorldSetup setup;
    setup.contentDir = o.contentDir;
    setup.dataDir = o.dataDir;
    setup.seed = o.seed;
    setup.appVersion = o.appVersion;
    // In the window's keeping (WindowOptions::keepAlive): in the browser the frame loop outlives
    // this function's stack.
    auto session = std::make_shared<Session>();
    // Before the world: the world's store reports to it.
    session->recorder = o.noRecord ? nullptr : startRecording(setup.dataDir);
    setup.recorder = session->recorder.get();
    try {
        session->world = makeGameWorld(setup);
    } catch (const std::exception& e) {
        std::cerr << "stackserve: cannot start the game: " << e.what() << '\n';
        return kExitFailed;
    }
    host::WindowOptions w;
    w.contentDir = o.contentDir;
    w.firstScene = o.sceneName;
    w.language = storedLanguage(*session->world);
    if (o.sizeGiven) w.windowWidth = o.screenWidth, w.windowHeight = o.screenHeight;
    if (host::Recorder* recorder = session->recorder.get()) {
        w.recorder = recorder;
        w.recording = {.contentDigest = contentDigestOf(o.contentDir), .seed = o.seed, .recordedBy = recordedBy};
        w.saveBugReport = [recorder, dir = setup.dataDir] { return saveBugReport(*recorder, dir); };
    }
    host::World& world = *session->world;
    w.keepAlive = std::move(session);
    return host::runWindow(world, w);
}

}  // namespace app
