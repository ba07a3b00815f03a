// Stored values that size the level's work, given what a tampered save file may hold: the shipped
// level still loads and plays, using what it can, and says which key it did not take as it stood.
#include <gtest/gtest.h>

#include <limits>

#include "app/game_components.h"
#include "common/settings_keys.h"
#include "host/host.h"
#include "host/scene_files.h"
#include "testkit/read_budget_store.h"

namespace {

// A few seconds of the level read the store a few hundred times.
constexpr long kReadBudget = 100000;

struct Tampered {
    std::string_view key;
    std::int32_t value;
    const char* warning;
};

TEST(StoredValues, ValuesThatSizeTheLevelsWorkAreHeldToWhatTheLevelCanUse) {
    constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    registerGameComponents();
    for (const Tampered& t : {
             Tampered{settings_keys::AvailableProducts, highest, "settings key 'availableProducts' holds 2147483647, outside 0 to "},
             Tampered{settings_keys::AvailableProducts, -3, "settings key 'availableProducts' holds -3, outside 0 to "},
             Tampered{settings_keys::CareerAvailableTime, lowest,
                      "settings key 'careerAvailableTime' holds -2147483648, outside 0 to 2147483647 (a level's length in "
                      "seconds); using 0"},
         }) {
        SCOPED_TRACE(std::string(t.key) + " = " + std::to_string(t.value));
        auto owned = std::make_unique<testkit::ReadBudgetStore>(kReadBudget);
        testkit::ReadBudgetStore& store = *owned;
        store.setString(settings_keys::GameMode, settings_keys::Career);
        store.setInt(settings_keys::CareerLevelID, 2);
        store.setInt(settings_keys::CareerAvailableTime, 60);
        store.setInt(settings_keys::CareerGoalBallance, 100);
        store.setInt(settings_keys::AvailableProducts, 2);
        store.setInt(settings_keys::careerProduct(0), 1);
        store.setInt(settings_keys::careerProduct(1), 2);
        store.setInt(t.key, t.value);
        host::World world(std::move(owned));
        world.setSceneSource(std::make_shared<host::SceneFiles>(STACKSERVE_CONTENT_DIR));
        host::LogCapture logs;

        world.loadSceneNow("Game");
        for (int frame = 0; frame < 250; ++frame) world.step();  // five seconds: the goal card, then customers

        EXPECT_LT(store.reads(), kReadBudget);
        EXPECT_FALSE(logs.containsSubstring("read budget")) << "a stored value drove a loop";
        EXPECT_TRUE(logs.containsSubstring(t.warning));
    }
}

}  // namespace
