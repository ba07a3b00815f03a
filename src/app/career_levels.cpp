/*
 * Reads the career map's level buttons as components and returns their values as a list sorted by
 * levelID, in which careerLevelNumbered then looks levels up. Scene errors and a map without
 * buttons both come out as CareerLevelsError, so callers have one type to catch.
 */
#include "app/career_levels.h"

#include <algorithm>
#include <filesystem>

#include "app/game_components.h"
#include "common/settings_keys.h"
#include "host/scene_files.h"
#include "screens/career_level_setup.h"

namespace app {
namespace {

const char* const kMapScene = "scenes/LevelSelection.json";

}  // namespace

std::vector<CareerLevel> readCareerLevels(const std::string& contentDir) {
    registerGameComponents();  // the buttons' class, with its fields and defaults
    std::vector<host::SceneTableRow> buttons;
    try {
        buttons = host::readSceneTable(contentDir, kMapScene, "CareerLevelSetup",
                                       {"levelID", "levelPrize", "careerGoalBallance", "careerAvailableTime",
                                        "canUseCandy", "availableProducts"});
    } catch (const host::SceneError& e) {
        throw CareerLevelsError(e.what());
    }
    std::vector<CareerLevel> levels;
    // The cast relies on the table holding the class named in the call above; change the two
    // together.
    for (const host::SceneTableRow& button : buttons)
        levels.push_back(static_cast<const CareerLevelSetup&>(*button.component).level());
    if (levels.empty())
        throw CareerLevelsError((std::filesystem::path(contentDir) / kMapScene).string() + ": no level buttons (CareerLevelSetup)");
    // Buttons that share an ID stay in scene order, and the lookup returns the first of them.
    std::stable_sort(levels.begin(), levels.end(),
                     [](const CareerLevel& a, const CareerLevel& b) { return a.levelID < b.levelID; });
    return levels;
}

// The reference points into levels, so it is good only as long as that list lives unchanged.
const CareerLevel& careerLevelNumbered(const std::vector<CareerLevel>& levels, int levelID) {
    for (const CareerLevel& l : levels)
        if (l.levelID == levelID) return l;
    std::string ids;
    for (const CareerLevel& l : levels) ids += (ids.empty() ? "" : ", ") + std::to_string(l.levelID);
    throw CareerLevelsError("there is no career level " + std::to_string(levelID) + " (levels: " + ids + ")");
}

void handOverFreePlay(host::SettingsStore& settings) {
    settings.setString(settings_keys::GameMode, settings_keys::FreePlay);
}

}  // namespace app
