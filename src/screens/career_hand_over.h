// The hand-over of a chosen career level to the level scene through the settings store. The
// career map writes it when a level button is tapped; the autoplayer writes the same to play a
// level without the map.
#pragma once

#include <vector>

#include "host/settings_store.h"

// What the level scene reads of a career level.
struct CareerLevelValues {
    int levelID = 0;  // from 1
    int levelPrize = 0;
    int careerGoalBallance = 0;
    int careerAvailableTime = 0;  // seconds
    bool canUseCandy = false;
    std::vector<int> availableProducts;  // product numbers from 1
};

// Career mode and the level's values, under the keys the level scene reads.
void handOverCareerLevel(host::SettingsStore& settings, const CareerLevelValues& level);
