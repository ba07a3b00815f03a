// The world a run starts with: the player's stored language is there before the first screen's
// objects write their texts, whichever screen opens the run.
#include "app/game_world.h"

#include <gtest/gtest.h>

#include "common/settings_keys.h"
#include "common/text_keys.h"

namespace {

std::unique_ptr<host::World> worldWithLanguage(const char* language) {
    app::GameWorldSetup setup;
    setup.contentDir = STACKSERVE_CONTENT_DIR;
    setup.soundSamples = false;
    if (language) setup.settings.push_back(app::settingWriteOf("string", std::string(settings_keys::Language), language));
    return app::makeGameWorld(setup);
}

}  // namespace

// The shop's items write their bonus lines as they are created, before the shop's controller
// reads the player's choices: those lines, too, are in the stored language.
TEST(GameWorld, ARunThatOpensOnTheShopShowsEveryTextInTheStoredLanguage) {
    auto world = worldWithLanguage("zh");
    EXPECT_EQ(world->strings().language(), "zh");
    EXPECT_EQ(app::storedLanguage(*world), "zh");
    world->loadSceneNow("Shop");
    world->step(0.02);
    host::Object* bonus = world->find("shopItem-1/Bonus");
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->require<host::TextMesh>().text, world->strings().text(text_keys::shopBonus, {"2"}));
    EXPECT_EQ(world->strings().text(text_keys::shopBonus, {"2"}), "每单 +2 金币");
}

TEST(GameWorld, WithoutAStoredChoiceTheSystemsLanguageStands) {
    auto world = worldWithLanguage(nullptr);
    EXPECT_EQ(app::storedLanguage(*world), "");
    EXPECT_EQ(world->strings().language(), host::systemLanguage());
}
