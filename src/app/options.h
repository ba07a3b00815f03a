// The command line of the `stackserve` program (docs/runner.md lists every option).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/arg_reader.h"
#include "app/setting_write.h"

namespace app {

// A picture of the scene after a frame has stepped (frame 0: right after loading).
struct PictureRequest {
    long frame = 0;
    std::string path;
};

struct AppOptions {
    bool headless = false;
    bool help = false;
    std::string sceneName = "Menu";
    bool sceneNameGiven = false;  // --scene was on the command line
    std::string sceneFile;        // --scene-file: load this file instead of scenes/<name>.json
    std::string contentDir;       // the content folder (always set by parseOptions)
    std::uint64_t seed = 1;
    std::string dataDir;          // empty: the platform's default data folder (its main fills it in)
    std::string appVersion;       // empty: the build's version
    std::optional<long> frames;   // --frames
    std::string scriptFile;       // --script
    double delta = 0.02;          // seconds of real time per frame
    std::vector<PictureRequest> pictures;
    std::vector<SettingWrite> settings;  // --set, written before the scene loads
    int screenWidth = 1280, screenHeight = 720;  // --size: the pixels of the screen (headless) or the window
    bool sizeGiven = false;                      // --size was given (a window without it sizes itself)
    std::string recordFile;       // --record: record the run there (headless)
    bool noRecord = false;        // --no-record: the window keeps no recording
    std::string replayFile;       // --replay: play this recording (headless)
    std::optional<long> replayUntil;  // --replay-until: stop after this frame
    bool force = false;           // --force: play a recording of another game version or content
    bool rerecord = false;        // --rerecord: write the replay's own log and end into the recording
};

// The built-in content folder, used when --content is not given.
std::string defaultContentDir();

// Reads the arguments after the program name. Throws OptionsError (nothing else, whatever the
// arguments).
AppOptions parseOptions(const std::vector<std::string>& args);

// The text printed for --help.
std::string usage();

}  // namespace app
