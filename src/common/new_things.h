// What a career level brings for the first time: the products, ingredients, drinks and the candy
// jar that no level before it offered. The goal card announces them ("New: cheese"), the career
// map marks them beside each level's button, and the level's one-time hints point at them.
//
// Levels are compared by number: everything the levels numbered below N offered together is
// what a player who plays the career in order has met before N. The first level has nothing
// before it, so everything it offers is new there (`firstLevel` says so; its own guide already
// introduces all of it, so the goal card and the map announce nothing there).
#pragma once

#include <optional>
#include <vector>

#include "host/host.h"

namespace new_things {

// What one career level lets its customers ask for: its products (numbers from 1) and whether
// candy may be used (the candy jar). Customers of every level may ask for every drink.
struct LevelOffer {
    int levelID = 0;
    std::vector<int> products;
    bool candyJar = false;
};

// What the levels before one offered, taken together.
struct EarlierOffer {
    int levels = 0;             // how many levels came before (0: the first level)
    std::vector<int> products;  // ascending, each once
    bool candyJar = false;
};

// The restaurant's recipes: entry n - 1 holds product n's ingredient IDs; drinks 1 to `drinks`.
struct Recipes {
    std::vector<std::vector<int>> productIngredients;
    int drinks = 0;
};

// What a level brings for the first time; every list ascending, each entry once.
struct NewThings {
    bool firstLevel = false;       // no level came before: everything offered is new
    std::vector<int> products;     // product numbers from 1
    std::vector<int> ingredients;  // ingredient IDs from 1
    std::vector<int> drinks;       // drink (side-request) IDs from 1
    bool candyJar = false;
    bool empty() const { return products.empty() && ingredients.empty() && drinks.empty() && !candyJar; }
    // Whether a goal card or the career map announces them: not on the first level (its guide
    // shows everything) and not when nothing is new.
    bool announced() const { return !firstLevel && !empty(); }
};

// Everything the levels numbered below `levelID` offered.
EarlierOffer offeredBefore(const std::vector<LevelOffer>& levels, int levelID);
// What `level` offers that `earlier` did not. Product numbers the recipes do not know are left out.
NewThings broughtBy(const LevelOffer& level, const EarlierOffer& earlier, const Recipes& recipes);
// What the level numbered `levelID` of `levels` brings; nothing when there is no such level.
NewThings newAtLevel(const std::vector<LevelOffer>& levels, int levelID, const Recipes& recipes);

// The hand-over of a chosen career level also stores what the levels before it offered, so that
// the level scene, which knows only the chosen level, can tell what is new there.
void storeEarlierOffer(host::SettingsBatch& settings, const EarlierOffer& earlier);
// What the hand-over stored; nothing when it did not say (a hand-over written without it).
std::optional<EarlierOffer> storedEarlierOffer(host::SettingsStore& settings);
// The chosen career level's offer, as the hand-over stored it.
LevelOffer chosenLevelOffer(host::SettingsStore& settings, const Recipes& recipes);
// In the level scene: what the chosen career level brings. Nothing in free play, or when the
// hand-over did not store what came before.
NewThings newAtChosenLevel(host::SettingsStore& settings, const Recipes& recipes);

}  // namespace new_things
