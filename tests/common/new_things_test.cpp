// What a career level brings for the first time, over small made-up careers (the shipped levels'
// table is in tests/app/new_things_test.cpp), and its hand-over through the settings.
#include "common/new_things.h"

#include <gtest/gtest.h>

#include "common/settings_keys.h"

using new_things::EarlierOffer;
using new_things::LevelOffer;
using new_things::NewThings;
using new_things::Recipes;
using V = std::vector<int>;

namespace {

// Product 1: ingredients 1, 2, 6; product 2: 1, 2, 3, 6; product 3: 1, 4, 6. Two drinks.
const Recipes recipes{{{1, 2, 6}, {1, 2, 3, 6}, {1, 4, 6}}, 2};

}  // namespace

TEST(NewThings, WhatALevelBringsIsWhatNoLowerNumberedLevelOffered) {
    // Listed out of order, with a product that is left out for a while and comes back, and an
    // ingredient met on level 2 that level 3 does not have.
    const std::vector<LevelOffer> career = {
        {.levelID = 3, .products = {1}, .candyJar = false},
        {.levelID = 1, .products = {1}, .candyJar = false},
        {.levelID = 2, .products = {2}, .candyJar = true},
        {.levelID = 4, .products = {1, 2, 3}, .candyJar = true},
        {.levelID = 5, .products = {3, 9, 0}, .candyJar = true},  // 9 and 0: no such products
    };
    struct Case {
        int level;
        bool first;
        V products, ingredients, drinks;
        bool candyJar;
    };
    const Case cases[] = {
        {1, true, {1}, {1, 2, 6}, {1, 2}, false},  // everything is new on the first level, drinks too
        {2, false, {2}, {3}, {}, true},
        {3, false, {}, {}, {}, false},  // product 1 and its ingredients were met on level 1
        {4, false, {3}, {4}, {}, false},  // product 2 and cheese came back: not new
        {5, false, {}, {}, {}, false},
        {6, false, {}, {}, {}, false},  // no such level
    };
    for (const Case& c : cases) {
        const NewThings fresh = new_things::newAtLevel(career, c.level, recipes);
        EXPECT_EQ(fresh.firstLevel, c.first) << "level " << c.level;
        EXPECT_EQ(fresh.products, c.products) << "level " << c.level;
        EXPECT_EQ(fresh.ingredients, c.ingredients) << "level " << c.level;
        EXPECT_EQ(fresh.drinks, c.drinks) << "level " << c.level;
        EXPECT_EQ(fresh.candyJar, c.candyJar) << "level " << c.level;
        EXPECT_EQ(fresh.announced(), !c.first && (!c.products.empty() || !c.ingredients.empty() || c.candyJar))
            << "level " << c.level;
    }
}

TEST(NewThings, TheHandOverCarriesWhatCameBeforeToTheLevelScene) {
    auto owner = host::makeMemorySettingsStore();
    host::SettingsStore& store = *owner;
    const std::vector<LevelOffer> career = {{1, {1}, false}, {2, {1, 2}, false}, {3, {1, 2, 3}, true}};
    const EarlierOffer before3 = new_things::offeredBefore(career, 3);
    EXPECT_EQ(before3.levels, 2);
    EXPECT_EQ(before3.products, (V{1, 2}));
    EXPECT_FALSE(before3.candyJar);

    // The chosen level as the hand-over stores it, and what came before.
    host::SettingsBatch batch;
    batch.setString(settings_keys::GameMode, settings_keys::Career);
    batch.setInt(settings_keys::CareerLevelID, 3);
    batch.setInt(settings_keys::AvailableProducts, 3);
    for (int i = 0; i < 3; ++i) batch.setInt(settings_keys::careerProduct(i), i + 1);
    batch.setInt(settings_keys::CanUseCandy, 1);
    new_things::storeEarlierOffer(batch, before3);
    store.setMany(batch);
    NewThings fresh = new_things::newAtChosenLevel(store, recipes);
    EXPECT_EQ(fresh.products, V{3});
    EXPECT_EQ(fresh.ingredients, V{4});
    EXPECT_TRUE(fresh.candyJar);
    EXPECT_FALSE(fresh.firstLevel);

    // A hand-over that did not say what came before announces nothing; nor does free play.
    store.setInt(settings_keys::CareerEarlierLevels, -1);
    EXPECT_TRUE(new_things::newAtChosenLevel(store, recipes).empty());
    store.setInt(settings_keys::CareerEarlierLevels, 2);
    EXPECT_FALSE(new_things::newAtChosenLevel(store, recipes).empty());
    store.setString(settings_keys::GameMode, settings_keys::FreePlay);
    EXPECT_TRUE(new_things::newAtChosenLevel(store, recipes).empty());
    auto freshInstall = host::makeMemorySettingsStore();
    freshInstall->setString(settings_keys::GameMode, settings_keys::Career);
    EXPECT_FALSE(new_things::storedEarlierOffer(*freshInstall).has_value());
}

TEST(NewThings, ATamperedCountOfEarlierProductsIsHeldToAFewReads) {
    auto owner = host::makeMemorySettingsStore();
    host::SettingsStore& store = *owner;
    store.setInt(settings_keys::CareerEarlierLevels, 4);
    store.setInt(settings_keys::CareerEarlierProducts, 2147483647);
    store.setInt(settings_keys::careerEarlierProduct(0), 2);
    const auto earlier = new_things::storedEarlierOffer(store);
    ASSERT_TRUE(earlier.has_value());
    EXPECT_EQ(earlier->products, (V{0, 2}));  // the missing entries read as 0, no product
}
