// The one set-up of the game's world, for every program that runs it (the window, the headless
// runner, the autoplayer): the game's components registered, the settings store, the seed and
// version the game sees, where scenes come from, and settings a tester writes before the first
// scene loads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/setting_write.h"
#include "host/play_recorder.h"
#include "host/world.h"

namespace app {

struct GameWorldSetup {
    std::string contentDir;
    std::string dataDir;        // the settings store's folder; empty: settings kept in memory
    std::uint64_t seed = 1;
    std::string appVersion;     // empty: the build's version
    double fixedDelta = 0;      // seconds a frame; 0: the frame loop's own clock
    // A scene file standing for one scene name (the runner's --scene-file), so that reloading
    // that scene loads the file again; every other name comes from the content folder.
    std::string sceneFile;
    std::string sceneFileName;
    std::vector<SettingWrite> settings;  // written in order, before any scene loads
    bool soundSamples = true;  // false where nothing plays sound: clips keep only their lengths
    bool picturePixels = true;  // false where nothing draws: pictures keep only their sizes
    host::Recorder* recorder = nullptr;  // records the run: it sees the store after the writes above
};

// A world ready to load its first scene, in the player's stored language (the system's where
// none is stored), so that whichever screen opens the run shows its texts in it.
std::unique_ptr<host::World> makeGameWorld(const GameWorldSetup& setup);

// The language the player chose and the settings store keeps; empty when none is stored.
std::string storedLanguage(host::World& world);

}  // namespace app
