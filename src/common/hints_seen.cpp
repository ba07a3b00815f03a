#include "common/hints_seen.h"

#include <sstream>

#include "common/settings_keys.h"

namespace hints_seen {

std::string productHint(int productNumber) { return "product-" + std::to_string(productNumber); }
std::string ingredientHint(int ingredientID) { return "ingredient-" + std::to_string(ingredientID); }
std::string drinkHint(int drinkID) { return "drink-" + std::to_string(drinkID); }

// Names are compared word by word: a stored list edited by hand holds at worst names that match
// no hint.
bool seen(host::SettingsStore& settings, std::string_view hint) {
    std::istringstream words(settings.getString(settings_keys::HintsSeen));
    for (std::string word; words >> word;)
        if (word == hint) return true;
    return false;
}

void markSeen(host::SettingsStore& settings, std::string_view hint) {
    if (seen(settings, hint)) return;
    std::string list = settings.getString(settings_keys::HintsSeen);
    if (!list.empty()) list += ' ';
    settings.setString(settings_keys::HintsSeen, list + std::string(hint));
}

void forgetAll(host::SettingsStore& settings) { settings.setString(settings_keys::HintsSeen, ""); }

}  // namespace hints_seen
