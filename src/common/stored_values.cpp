/*
 * Reads stored integers through one clamp, intWithin, which the three career readers call with
 * their own key and upper bound. The clamp changes only the returned value: the store is not
 * rewritten, so a bad value is logged again at the next read.
 */
#include "common/stored_values.h"

#include <algorithm>
#include <limits>
#include <string>

#include "common/settings_keys.h"

namespace stored_values {

std::int32_t intWithin(host::SettingsStore& settings, std::string_view key, std::int32_t fallback, std::int32_t lowest,
                       std::int32_t highest, std::string_view range) {
    std::int32_t stored = settings.getInt(key, fallback);
    if (stored >= lowest && stored <= highest) return stored;
    // Only an out-of-range value gets here, the fallback included: with 0 to 5, -3 gives 0 and 9
    // gives 5.
    std::int32_t used = stored < lowest ? lowest : highest;
    host::log::warning("settings key '" + std::string(key) + "' holds " + std::to_string(stored) + ", outside " +
                       std::to_string(lowest) + " to " + std::to_string(highest) + " (" + std::string(range) + "); using " +
                       std::to_string(used));
    return used;
}

std::int32_t careerProductCount(host::SettingsStore& settings, std::size_t levelProducts) {
    // Capping the count before the cast keeps a huge size from turning negative, which would put
    // the highest value below the lowest.
    constexpr std::size_t most = std::numeric_limits<std::int32_t>::max();
    return intWithin(settings, settings_keys::AvailableProducts, 0, 0, std::int32_t(std::min(levelProducts, most)),
                     "the products this level has");
}

std::int32_t careerLevelSeconds(host::SettingsStore& settings) {
    return intWithin(settings, settings_keys::CareerAvailableTime, 0, 0, std::numeric_limits<std::int32_t>::max(),
                     "a level's length in seconds");
}

std::int32_t careerLevelsWon(host::SettingsStore& settings) {
    return intWithin(settings, settings_keys::UserLevelAdvance, 0, 0, std::numeric_limits<std::int32_t>::max(),
                     "career levels won");
}

}  // namespace stored_values
