// The career levels as the career map lists them (content/scenes/LevelSelection.json), and the
// hand-over of a chosen level to the level scene through the settings store, written exactly
// as the career map writes it when its button is tapped. Used by the autoplayer and its
// balance table.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "host/settings_store.h"

namespace app {

struct CareerLevel {
    int levelID = 0;  // from 1
    int levelPrize = 0;
    int careerGoalBallance = 0;
    int careerAvailableTime = 0;  // seconds
    bool canUseCandy = false;
    std::vector<int> availableProducts;  // product numbers from 1
};

// "what is wrong", naming the file and the place in it.
struct CareerLevelsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every level button (a CareerLevelSetup component) of the content folder's career map,
// scenes/LevelSelection.json with its includes, in ascending levelID. Fields a button leaves
// out take the component's own defaults. Throws CareerLevelsError.
std::vector<CareerLevel> readCareerLevels(const std::string& contentDir);

// The level with this ID; throws CareerLevelsError naming the IDs there are.
const CareerLevel& careerLevelNumbered(const std::vector<CareerLevel>& levels, int levelID);

// What the career map stores when a level is chosen, and what the menu's free-play button stores.
void handOverCareerLevel(host::SettingsStore& settings, const CareerLevel& level);
void handOverFreePlay(host::SettingsStore& settings);

}  // namespace app
