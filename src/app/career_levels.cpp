#include "app/career_levels.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "common/settings_keys.h"
#include "host/file_read.h"
#include "screens/career_level_setup.h"

namespace app {
namespace {

using nlohmann::json;

const char* const kMapScene = "scenes/LevelSelection.json";

json readJson(const std::filesystem::path& file) {
    std::string text;
    try {
        text = host::readFileBounded(file.string(), host::kSceneFileLimit);
    } catch (const host::FileReadError& e) {
        throw CareerLevelsError(file.string() + ": cannot be read (" + e.what() + ")");
    }
    if (host::jsonNestingDepth(text, host::kJsonDepthLimit) > host::kJsonDepthLimit)
        throw CareerLevelsError(file.string() + ": not JSON (nested deeper than " + std::to_string(host::kJsonDepthLimit) + " levels)");
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        throw CareerLevelsError(file.string() + ": not JSON (" + e.what() + ")");
    }
}

// A field of a level button: the scene's value, or the component's default when left out.
template <class T>
T fieldOr(const json& component, const char* name, T fallback, const std::string& where) {
    auto it = component.find(name);
    if (it == component.end()) return fallback;
    try {
        return it->get<T>();
    } catch (const json::exception&) {
        throw CareerLevelsError(where + ": field " + name + " has the wrong type (" + it->dump() + ")");
    }
}

CareerLevel levelOf(const json& component, const std::string& where) {
    const CareerLevelSetup defaults;
    CareerLevel level;
    level.levelID = fieldOr(component, "levelID", defaults.levelID, where);
    level.levelPrize = fieldOr(component, "levelPrize", defaults.levelPrize, where);
    level.careerGoalBallance = fieldOr(component, "careerGoalBallance", defaults.careerGoalBallance, where);
    level.careerAvailableTime = fieldOr(component, "careerAvailableTime", defaults.careerAvailableTime, where);
    level.canUseCandy = fieldOr(component, "canUseCandy", defaults.canUseCandy, where);
    level.availableProducts = fieldOr(component, "availableProducts", defaults.availableProducts, where);
    return level;
}

void collectObject(const json& object, const std::string& where, std::vector<CareerLevel>& out) {
    if (!object.is_object()) throw CareerLevelsError(where + ": an object must be a JSON object");
    const std::string here = where + "/" + object.value("name", std::string("?"));
    if (auto components = object.find("components"); components != object.end() && components->is_array())
        for (const json& c : *components)
            if (c.is_object() && c.value("type", std::string()) == "CareerLevelSetup") out.push_back(levelOf(c, here));
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (const json& child : *children) collectObject(child, here, out);
}

void collectFile(const std::filesystem::path& contentDir, const std::string& relative, int depth,
                 std::vector<CareerLevel>& out) {
    const std::filesystem::path file = contentDir / relative;
    if (depth > 8) throw CareerLevelsError(file.string() + ": includes nest too deep");
    const json scene = readJson(file);
    if (!scene.is_object()) throw CareerLevelsError(file.string() + ": a scene file must be a JSON object");
    if (auto includes = scene.find("includes"); includes != scene.end() && includes->is_array())
        for (const json& inc : *includes) {
            if (!inc.is_string()) throw CareerLevelsError(file.string() + ": includes must name files");
            collectFile(contentDir, inc.get<std::string>(), depth + 1, out);
        }
    if (auto objects = scene.find("objects"); objects != scene.end() && objects->is_array())
        for (const json& o : *objects) collectObject(o, file.string(), out);
}

}  // namespace

std::vector<CareerLevel> readCareerLevels(const std::string& contentDir) {
    std::vector<CareerLevel> levels;
    collectFile(contentDir, kMapScene, 0, levels);
    if (levels.empty())
        throw CareerLevelsError((std::filesystem::path(contentDir) / kMapScene).string() + ": no level buttons (CareerLevelSetup)");
    std::stable_sort(levels.begin(), levels.end(),
                     [](const CareerLevel& a, const CareerLevel& b) { return a.levelID < b.levelID; });
    return levels;
}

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
