/*
 * Finds what a career level offers for the first time by subtracting the joined offers of
 * lower-numbered levels from the level's own. newAtLevel() builds the earlier side from a full
 * list of levels, while newAtChosenLevel() reads both sides from the settings store; both finish
 * in broughtBy(). The second path gives an answer only in career mode and only after
 * storeEarlierOffer() has put its keys in the store.
 */
#include "common/new_things.h"

#include <algorithm>
#include <set>

#include "common/settings_keys.h"
#include "common/stored_values.h"

namespace new_things {
namespace {

// The test for 1 comes first, so a zero or negative number never reaches the unsigned cast. With
// three recipes, 1 to 3 are known and 0 and 4 are not.
bool knownProduct(int n, const Recipes& recipes) {
    return n >= 1 && std::size_t(n) <= recipes.productIngredients.size();
}

// The ingredient IDs of the listed products the recipes know.
std::set<int> ingredientsOf(const std::vector<int>& products, const Recipes& recipes) {
    std::set<int> ingredients;
    for (int n : products)
        if (knownProduct(n, recipes))
            for (int id : recipes.productIngredients[std::size_t(n - 1)]) ingredients.insert(id);
    return ingredients;
}

// std::set_difference needs both ranges sorted the same way, which std::set guarantees; an
// unsorted container would give wrong results. {1, 3, 5} against {3, 4} leaves 1 and 5.
template <class Set>
std::vector<int> notIn(const Set& now, const Set& before) {
    std::vector<int> fresh;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(fresh));
    return fresh;
}

}  // namespace

EarlierOffer offeredBefore(const std::vector<LevelOffer>& levels, int levelID) {
    EarlierOffer earlier;
    std::set<int> products;
    for (const LevelOffer& level : levels) {
        // Compares numbers, not positions, so the list may be in any order and have gaps. The
        // level itself is skipped too: for level 4 of 1, 2 and 4, two levels count as earlier.
        if (level.levelID >= levelID) continue;
        ++earlier.levels;
        products.insert(level.products.begin(), level.products.end());
        earlier.candyJar = earlier.candyJar || level.candyJar;
    }
    earlier.products.assign(products.begin(), products.end());
    return earlier;
}

NewThings broughtBy(const LevelOffer& level, const EarlierOffer& earlier, const Recipes& recipes) {
    NewThings fresh;
    fresh.firstLevel = earlier.levels == 0;
    std::set<int> now;
    for (int n : level.products)
        if (knownProduct(n, recipes)) now.insert(n);
    // Unknown product numbers may stay in here: `now` holds only known ones, so an unknown number
    // removes nothing.
    const std::set<int> before(earlier.products.begin(), earlier.products.end());
    fresh.products = notIn(now, before);
    // Ingredients are compared separately from products, since a new product made only of
    // ingredients already met brings no new ingredient.
    fresh.ingredients = notIn(ingredientsOf(level.products, recipes), ingredientsOf(earlier.products, recipes));
    // Drinks come with the first level: customers of every level may ask for any of them.
    if (fresh.firstLevel)
        for (int id = 1; id <= recipes.drinks; ++id) fresh.drinks.push_back(id);
    fresh.candyJar = level.candyJar && !earlier.candyJar;
    return fresh;
}

NewThings newAtLevel(const std::vector<LevelOffer>& levels, int levelID, const Recipes& recipes) {
    for (const LevelOffer& level : levels)
        if (level.levelID == levelID) return broughtBy(level, offeredBefore(levels, levelID), recipes);
    return {};
}

void storeEarlierOffer(host::SettingsBatch& settings, const EarlierOffer& earlier) {
    settings.setInt(settings_keys::CareerEarlierLevels, earlier.levels);
    const int count = int(earlier.products.size());
    settings.setInt(settings_keys::CareerEarlierProducts, count);
    for (int i = 0; i < count; ++i) settings.setInt(settings_keys::careerEarlierProduct(i), earlier.products[std::size_t(i)]);
    settings.setInt(settings_keys::CareerEarlierCandy, earlier.candyJar ? 1 : 0);
}

std::optional<EarlierOffer> storedEarlierOffer(host::SettingsStore& settings) {
    // A stored 0 is a valid answer, meaning the first level, so only a missing or negative count
    // reads as "not said".
    if (!settings.hasKey(settings_keys::CareerEarlierLevels) || settings.getInt(settings_keys::CareerEarlierLevels) < 0)
        return std::nullopt;
    EarlierOffer earlier;
    earlier.levels = settings.getInt(settings_keys::CareerEarlierLevels);
    // Only product numbers matter, and there are few: a tampered count must not make a long loop.
    const int count = stored_values::intWithin(settings, settings_keys::CareerEarlierProducts, 0, 0, 1000,
                                               "the products of the levels before");
    // Passing through a set restores the ascending, duplicate-free order that EarlierOffer
    // promises, whatever the store holds. A missing entry reads as 0, which is no known product.
    std::set<int> products;
    for (int i = 0; i < count; ++i) products.insert(settings.getInt(settings_keys::careerEarlierProduct(i), 0));
    earlier.products.assign(products.begin(), products.end());
    earlier.candyJar = settings.getInt(settings_keys::CareerEarlierCandy, 0) == 1;
    return earlier;
}

LevelOffer chosenLevelOffer(host::SettingsStore& settings, const Recipes& recipes) {
    LevelOffer level;
    level.levelID = settings.getInt(settings_keys::CareerLevelID, 0);
    const int count = stored_values::careerProductCount(settings, recipes.productIngredients.size());
    for (int i = 0; i < count; ++i) level.products.push_back(settings.getInt(settings_keys::careerProduct(i), 0));
    level.candyJar = settings.getInt(settings_keys::CanUseCandy, 0) == 1;
    return level;
}

NewThings newAtChosenLevel(host::SettingsStore& settings, const Recipes& recipes) {
    if (settings.getString(settings_keys::GameMode) != settings_keys::Career) return {};
    const std::optional<EarlierOffer> earlier = storedEarlierOffer(settings);
    // A missing hand-over must not turn into a default EarlierOffer: its `levels` of 0 would make
    // broughtBy() treat the level as the first and report everything it offers as new.
    if (!earlier) return {};
    return broughtBy(chosenLevelOffer(settings, recipes), *earlier, recipes);
}

}  // namespace new_things
