// What the screens save together: a purchase (the coins and the item) and a level choice (every
// value the level reads) are each one write, so that a kill can never keep half of one.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/settings_keys.h"
#include "screens_world.h"
#include "testkit/test_world.h"
#include "testkit/write_log_store.h"

namespace {

using Keys = std::vector<std::string>;

struct Logged {
    testkit::WriteLogStore* log;
    testkit::TestWorld world;
    explicit Logged(std::unique_ptr<testkit::WriteLogStore> store = std::make_unique<testkit::WriteLogStore>())
        : log(store.get()), world(screens_test::fixtures(), {}, std::move(store)) {}
};

}  // namespace

TEST(StoreWrites, APurchaseIsOneWriteOfTheCoinsAndTheItem) {
    Logged w;
    w.world.settings().setInt(settings_keys::PlayerMoney, 100);
    w.world.loadScene("Shop");
    w.world.frame();
    w.log->writes.clear();
    w.world.tapOn("shopItem-1");
    EXPECT_TRUE(w.log->writes.empty());  // it only asks
    w.world.tapOn("Confirm/Confirm-Yes");
    EXPECT_EQ(w.log->writes, (std::vector<Keys>{{std::string(settings_keys::PlayerMoney), settings_keys::shopItem(1)}}));
}

TEST(StoreWrites, ALevelChoiceIsOneWriteOfEverythingTheLevelReads) {
    Logged w;
    w.world.loadScene("LevelSelection");
    w.world.frame();
    w.log->writes.clear();
    w.world.tapOn("Pages/Page-1/Level-1");
    ASSERT_EQ(w.log->writes.size(), 1u);
    const Keys& keys = w.log->writes.front();
    for (const std::string& key : {std::string(settings_keys::GameMode), std::string(settings_keys::CareerLevelID),
                                   std::string(settings_keys::CareerPrize), std::string(settings_keys::CareerGoalBallance),
                                   std::string(settings_keys::CareerAvailableTime),
                                   std::string(settings_keys::AvailableProducts), settings_keys::careerProduct(0),
                                   std::string(settings_keys::CanUseCandy)})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}
