// Stored values that size the game's work (counts, indexes, levels, times), held to what the
// game can use: the store may hold anything (an older build, a hand-edited or tampered save
// file), and a product count of 2147483647 would keep a level busy for hours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/host.h"

namespace stored_values {

// The int under `key` (`fallback` when absent), held to [lowest, highest]. A value outside is
// logged as a warning naming the key, the value and what is used instead (the nearest end);
// `range` says what the range is ("the products this level has").
std::int32_t intWithin(host::SettingsStore& settings, std::string_view key, std::int32_t fallback, std::int32_t lowest,
                       std::int32_t highest, std::string_view range);

// "availableProducts": how many products the chosen career level lists, at most the products
// the level has.
std::int32_t careerProductCount(host::SettingsStore& settings, std::size_t levelProducts);
// "careerAvailableTime": the chosen level's length in seconds, not negative (the clock counts
// down from it in ints).
std::int32_t careerLevelSeconds(host::SettingsStore& settings);
// "userLevelAdvance": career levels won in order, not negative (level 1 is always playable).
std::int32_t careerLevelsWon(host::SettingsStore& settings);

}  // namespace stored_values
