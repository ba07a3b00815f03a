// The career levels as the career map lists them (content/scenes/LevelSelection.json), and the
// hand-over of a chosen level to the level scene through the settings store, by the career
// map's own writer. Used by the autoplayer and its balance table.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "host/settings_store.h"
#include "screens/career_hand_over.h"

namespace app {

// A career level has the values the career map hands over.
using CareerLevel = ::CareerLevelValues;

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

// What the career map stores when a level is chosen (the career map's own writer), and what the
// menu's free-play button stores.
using ::handOverCareerLevel;
using ::offeredBefore;
void handOverFreePlay(host::SettingsStore& settings);

}  // namespace app
