#include "screens/career_hand_over.h"

#include "common/settings_keys.h"

new_things::LevelOffer offerOf(const CareerLevelValues& level) {
    return {.levelID = level.levelID, .products = level.availableProducts, .candyJar = level.canUseCandy};
}

new_things::EarlierOffer offeredBefore(const std::vector<CareerLevelValues>& levels, int levelID) {
    std::vector<new_things::LevelOffer> offers;
    for (const CareerLevelValues& level : levels) offers.push_back(offerOf(level));
    return new_things::offeredBefore(offers, levelID);
}

// One save: a kill in between must not start a level with half of another level's values.
void handOverCareerLevel(host::SettingsStore& store, const CareerLevelValues& level,
                         const std::optional<new_things::EarlierOffer>& earlier) {
    host::SettingsBatch settings;
    settings.setString(settings_keys::GameMode, settings_keys::Career);
    settings.setInt(settings_keys::CareerLevelID, level.levelID);
    settings.setInt(settings_keys::CareerPrize, level.levelPrize);
    settings.setInt(settings_keys::CareerGoalBallance, level.careerGoalBallance);
    settings.setInt(settings_keys::CareerAvailableTime, level.careerAvailableTime);
    const int count = int(level.availableProducts.size());
    settings.setInt(settings_keys::AvailableProducts, count);
    // Product keys beyond this count, left from an earlier choice, stay: readers go by the count.
    for (int i = 0; i < count; ++i) settings.setInt(settings_keys::careerProduct(i), level.availableProducts[std::size_t(i)]);
    settings.setInt(settings_keys::CanUseCandy, level.canUseCandy ? 1 : 0);
    if (earlier)
        new_things::storeEarlierOffer(settings, *earlier);
    else
        settings.setInt(settings_keys::CareerEarlierLevels, -1);
    store.setMany(settings);
}
