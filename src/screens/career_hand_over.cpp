#include "screens/career_hand_over.h"

#include "common/settings_keys.h"

// One save: a kill in between must not start a level with half of another level's values.
void handOverCareerLevel(host::SettingsStore& store, const CareerLevelValues& level) {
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
    store.setMany(settings);
}
