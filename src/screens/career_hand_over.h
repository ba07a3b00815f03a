// The hand-over of a chosen career level to the level scene through the settings store. The
// career map writes it when a level button is tapped; the autoplayer writes the same to play a
// level without the map.
#pragma once

#include <optional>
#include <vector>

#include "common/new_things.h"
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

// What the level lets its customers ask for, as the new-things query takes it.
new_things::LevelOffer offerOf(const CareerLevelValues& level);
// What the levels numbered below `levelID` offered together.
new_things::EarlierOffer offeredBefore(const std::vector<CareerLevelValues>& levels, int levelID);

// Career mode and the level's values, under the keys the level scene reads, with what the levels
// before it offered (`earlier`), from which the level tells what is new there. Without it the
// level announces nothing new (it is stored as not said, so an earlier choice's values cannot
// speak for this level).
void handOverCareerLevel(host::SettingsStore& settings, const CareerLevelValues& level,
                         const std::optional<new_things::EarlierOffer>& earlier = std::nullopt);
