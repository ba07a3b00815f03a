// The autoplayer plays the shipped content through pointer input only, under a fixed seed:
// it wins the first career level (and the level pays out and moves the career on), serves a
// restaurant full of customers in free play without a single error in the log, hands out candy
// when a customer's patience runs short, and loses a level whose goal cannot be reached.
#include "app/autoplayer.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/career_levels.h"
#include "app/run_support.h"
#include "common/scene_names.h"
#include "common/settings_keys.h"
#include "customers/customer_controller.h"
#include "kitchen/grill_controller.h"
#include "level/main_game_controller.h"
#include "testkit/test_world.h"

namespace {

// Sets the seed and nothing else, so the world keeps its defaults for the rest of the
// configuration.
host::WorldConfig seeded(std::uint64_t seed) {
    host::WorldConfig c;
    c.seed = seed;
    return c;
}

// Every entry that is not Debug counts, not just those of an error level. The tests compare the
// result with an empty list, so a failure prints the offending messages themselves.
std::vector<std::string> errorsIn(const host::LogCapture& log) {
    std::vector<std::string> out;
    for (const host::LogEntry& e : log.entries())
        if (e.level != host::LogLevel::Debug) out.push_back(e.message);
    return out;
}

class AutoplayerOnShippedContent : public testing::Test {
protected:
    // The seed is the same for each test of the fixture; changing it changes the run that the
    // counts expected below were set against.
    AutoplayerOnShippedContent() : game(STACKSERVE_CONTENT_DIR, seeded(7)) {}

    // Reads the shipped table afresh and returns a copy, so a test can change its level's goal,
    // time or products without affecting another test.
    app::CareerLevel careerLevel(int id) {
        return app::careerLevelNumbered(app::readCareerLevels(STACKSERVE_CONTENT_DIR), id);
    }

    // The settings have to be handed over before the scene loads, because the level takes its
    // goal, time and products from them. The extra 5 s let the level's own clock run out first: a
    // level of 25 s is played for up to 30 s, so a loss comes from the level and not from the
    // player stopping.
    app::PlaySummary playCareer(const app::CareerLevel& level) {
        app::handOverCareerLevel(game.settings(), level);
        game.loadScene("Game");
        app::Autoplayer player(game.world());
        return player.play(level.careerAvailableTime + 5.0);
    }

    // Declared before the world, so it is built first and destroyed last and is already there
    // while the world starts up.
    host::LogCapture log;
    testkit::TestWorld game;
};

}  // namespace

TEST_F(AutoplayerOnShippedContent, WinsTheFirstCareerLevelAndCollectsThePrize) {
    const app::CareerLevel level = careerLevel(1);
    // A purse that is not empty shows that the prize is added to it and does not replace it.
    game.settings().setInt(settings_keys::PlayerMoney, 30);

    const app::PlaySummary s = playCareer(level);

    EXPECT_TRUE(s.levelEnded);
    EXPECT_TRUE(s.won);
    EXPECT_GE(s.moneyMade, level.careerGoalBallance);
    EXPECT_EQ(s.customersLeftUnhappy, 0);
    EXPECT_GT(s.secondsLeft, 0);
    EXPECT_EQ(game.settings().getInt(settings_keys::UserLevelAdvance), 1);
    // Exactly the prize is added: the money made from customers during the level counts towards
    // the goal but does not reach the purse.
    EXPECT_EQ(game.settings().getInt(settings_keys::PlayerMoney), 30 + level.levelPrize);
    // The level stores its own measure of the winning time; the small tolerance allows for a
    // slight difference from the player's measure.
    EXPECT_NEAR(game.settings().getFloat(settings_keys::levelTime(1)), s.secondsPlayed, 0.05);
    EXPECT_EQ(errorsIn(log), std::vector<std::string>{});
}

// By taps only: the level takes no drag (nothing follows the finger), and the player taps where
// it takes a thing and where it goes. Level 12 has the grill, the coffee maker and candy.
TEST_F(AutoplayerOnShippedContent, WinsByTapsAloneALevelWithTheGrillAndTheCoffeeMaker) {
    const app::CareerLevel level = careerLevel(12);
    app::handOverCareerLevel(game.settings(), level);
    // Has to be stored before the scene loads. The assertion after loading stops the test if the
    // level did not take the mode up, since a win by drags would prove nothing here.
    game.settings().setString(settings_keys::InputMode, "taps");
    game.loadScene("Game");
    ASSERT_EQ(levelState.inputMode, InputMode::Taps);
    app::Autoplayer player(game.world());
    // The setting changes what the level accepts, while this changes what the player does; the two
    // have to agree.
    player.setPlaysByTaps(true);
    const app::PlaySummary s = player.play(level.careerAvailableTime + 5.0);
    EXPECT_TRUE(s.won);
    EXPECT_EQ(s.customersLeftUnhappy, 0);
    EXPECT_EQ(errorsIn(log), std::vector<std::string>{});
}

TEST_F(AutoplayerOnShippedContent, ServesEveryCustomerOfTwoMinutesOfFreePlayWithoutAnError) {
    app::handOverFreePlay(game.settings());
    game.loadScene("Game");
    app::Autoplayer player(game.world());

    // Arrivals at 2, 13, 24 and so on up to 112 s make eleven customers within the 120 s, so
    // asking for nine leaves room for two unfinished orders.
    const app::PlaySummary s = player.play(120);

    // Customers come one every 11 s from the second 2 on; the last may still be waiting.
    EXPECT_GE(s.customersServed, 9);
    EXPECT_EQ(s.customersLeftUnhappy, 0);
    // An average of more than 100 for each of nine customers, so orders served at a heavily
    // reduced price would show.
    EXPECT_GT(s.moneyMade, 9 * 100);
    EXPECT_FALSE(s.levelEnded);  // free play never ends
    EXPECT_EQ(MainGameController::gameMode, "FREEPLAY");
    EXPECT_EQ(errorsIn(log), std::vector<std::string>{});
}

TEST_F(AutoplayerOnShippedContent, GivesCandyWhenTheGrillKeepsACustomerWaiting) {
    app::CareerLevel level = careerLevel(5);  // allows candy
    level.availableProducts = {1};            // a hamburger: one patty
    // With a goal of 1, the first paid order is enough to win.
    level.careerGoalBallance = 1;
    app::handOverCareerLevel(game.settings(), level);
    game.loadScene("Game");
    // A grill this slow outlasts a customer's patience (25 to 35 units).
    struct RestoreGrill {
        // The grill time is static and outlives this test's world, so it has to be put back for
        // the tests that follow. A destructor does this even if the test leaves early through an
        // exception.
        ~RestoreGrill() { GrillController::grillTimer = 3.0f; }
    } restore;
    // 40 is above even the top of the patience range, 35, so the test does not depend on drawing
    // an impatient customer.
    GrillController::grillTimer = 40.0f;
    app::Autoplayer player(game.world());

    // Leaves 30 s beyond one patty's cooking time for the customer to arrive, order and be served.
    const app::PlaySummary s = player.play(70);

    EXPECT_GE(s.candiesGiven, 1);
    EXPECT_EQ(s.customersLeftUnhappy, 0);
    // Winning needs some income, so the candy must have held the customer until an order was paid
    // for.
    EXPECT_TRUE(s.won);
    EXPECT_EQ(errorsIn(log), std::vector<std::string>{});
}

TEST_F(AutoplayerOnShippedContent, LosesALevelWhoseGoalIsOutOfReachAndStoresNothing) {
    app::CareerLevel level = careerLevel(1);
    // Far more than 25 s of serving can bring in, so the level can end only by running out of
    // time.
    level.careerGoalBallance = 100000;
    level.careerAvailableTime = 25;
    game.settings().setInt(settings_keys::PlayerMoney, 30);

    const app::PlaySummary s = playCareer(level);

    EXPECT_TRUE(s.levelEnded);
    EXPECT_FALSE(s.won);
    // Shows that the level was really played and lost on its goal, not because the player stood
    // idle.
    EXPECT_GE(s.customersServed, 1);
    // The default of 0 lets a key that was never written pass as well as a stored 0; the level's
    // time below is checked more strictly, as its key must not exist at all.
    EXPECT_EQ(game.settings().getInt(settings_keys::UserLevelAdvance, 0), 0);
    EXPECT_EQ(game.settings().getInt(settings_keys::PlayerMoney), 30);
    EXPECT_FALSE(game.settings().hasKey(settings_keys::levelTime(1)));
}

// --- the career map's level table ---------------------------------------------------------------

TEST(CareerLevels, ReadsEveryLevelOfTheShippedMapInOrder) {
    auto levels = app::readCareerLevels(STACKSERVE_CONTENT_DIR);
    // An assertion, not an expectation, because the lines below index into the list and must not
    // run on an empty one.
    ASSERT_EQ(levels.size(), 24u);
    for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i].levelID, int(i) + 1);
    EXPECT_EQ(levels[0].careerGoalBallance, 400);
    EXPECT_EQ(levels[0].availableProducts, std::vector<int>{1});
    EXPECT_FALSE(levels[0].canUseCandy);
}

TEST(CareerLevels, LeftOutFieldsTakeTheButtonsDefaultsAndIncludesAreRead) {
    testkit::TempFolder content;
    std::filesystem::create_directories(content.path("scenes/map"));
    // The included path is given from the content folder, not from the folder of the including
    // file. Level 2 stands here and level 1 sits nested in the included file, yet level 1 is
    // expected first.
    content.write("scenes/LevelSelection.json",
                  R"({"includes": ["scenes/map/second.json"],
                      "objects": [{"name": "L2", "components": [{"type": "CareerLevelSetup", "levelID": 2}]}]})");
    content.write("scenes/map/second.json",
                  R"({"objects": [{"name": "Page", "children": [{"name": "L1", "components": [
                      {"type": "CareerLevelSetup", "levelID": 1, "careerGoalBallance": 50,
                       "availableProducts": [2, 3]}]}]}]})");

    auto levels = app::readCareerLevels(content.path());

    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].levelID, 1);
    EXPECT_EQ(levels[0].careerGoalBallance, 50);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(levels[0].availableProducts, (std::vector<int>{2, 3}));
    EXPECT_EQ(levels[1].levelID, 2);
    // Level 2 gives only its number, so this value and the three below are the defaults for fields
    // left out.
    EXPECT_EQ(levels[1].careerGoalBallance, 1500);
    EXPECT_EQ(levels[1].careerAvailableTime, 300);
    EXPECT_EQ(levels[1].levelPrize, 150);
    EXPECT_TRUE(levels[1].canUseCandy);
}

TEST(CareerLevels, ABadTableIsNamedWithItsFileAndPlace) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"{not json", "LevelSelection.json: bad JSON"},
        {R"({"objects": []})", "LevelSelection.json: no level buttons"},
        {R"({"objects": [{"name": "Pages", "children": [{"name": "Level-1", "components": [
            {"type": "CareerLevelSetup", "levelID": "one"}]}]}]})",
         "LevelSelection.json: object Pages/Level-1: component CareerLevelSetup: field levelID: expected an integer"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so no table is left over from the one before.
        testkit::TempFolder content;
        std::filesystem::create_directories(content.path("scenes"));
        content.write("scenes/LevelSelection.json", c.text);
        try {
            app::readCareerLevels(content.path());
            // Records the failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const app::CareerLevelsError& e) {
            // Only part of the message is compared, so the error may put more text, such as a
            // folder, around it.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // A content folder that does not exist is reported by the same error type as a bad table.
    EXPECT_THROW(app::readCareerLevels("/nonexistent/content"), app::CareerLevelsError);
}

TEST(CareerLevels, HandsTheChosenLevelOverUnderTheKeysTheLevelReads) {
    auto store = host::makeMemorySettingsStore();
    // In order: number, prize, goal, time, candy, products. The four numbers all differ, so two
    // fields swapped on the way to the store would show.
    app::CareerLevel level{3, 150, 560, 136, true, {1, 2}};

    app::handOverCareerLevel(*store, level);

    EXPECT_EQ(store->getString(settings_keys::GameMode), "CAREER");
    EXPECT_EQ(store->getInt(settings_keys::CareerLevelID), 3);
    EXPECT_EQ(store->getInt(settings_keys::CareerPrize), 150);
    EXPECT_EQ(store->getInt(settings_keys::CareerGoalBallance), 560);
    EXPECT_EQ(store->getInt(settings_keys::CareerAvailableTime), 136);
    EXPECT_EQ(store->getInt(settings_keys::CanUseCandy), 1);
    // The list is stored as its length plus one key per product, counted from 0: {1, 2} becomes a
    // count of 2, then 1 and 2.
    EXPECT_EQ(store->getInt(settings_keys::AvailableProducts), 2);
    EXPECT_EQ(store->getInt(settings_keys::careerProduct(0)), 1);
    EXPECT_EQ(store->getInt(settings_keys::careerProduct(1)), 2);
}

// The player keeps its list of customers from one frame to the next and searches the scene again
// only when the world says what a search finds may have changed. After every frame, whatever came
// or went in the level's own steps or between frames, the list is what a search finds now.
TEST_F(AutoplayerOnShippedContent, ItsCustomersAreWhatASearchFindsAfterEveryComingAndGoing) {
    app::handOverFreePlay(game.settings());
    game.loadScene("Game");
    app::Autoplayer player(game.world());
    host::World& world = game.world();
    // Compares the objects in order as well as by content, and checks that the controller kept
    // beside each one is still the one the object carries.
    auto seenMatchesTheScene = [&](const std::string& after) {
        std::vector<host::Object*> seen, found = world.findAllWithTag(tags::customer);
        for (const app::Autoplayer::SeenCustomer& c : player.customersSeen()) {
            seen.push_back(c.object);
            EXPECT_EQ(c.controller, c.object->get<CustomerController>()) << after;
        }
        EXPECT_EQ(seen, found) << after;
    };
    // Throws when nobody is there, so a step that needs a customer fails with a clear message
    // instead of using a null pointer.
    auto firstCustomer = [&]() -> host::Object& {
        host::Object* o = world.findWithTag(tags::customer);
        if (!o) throw std::runtime_error("no customer in the restaurant");
        return *o;
    };
    auto play = [&](const std::string& after, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            player.playFrame();
            seenMatchesTheScene(after + ", frame " + std::to_string(frame));
        }
    };
    // Kept outside the list because one step sets each of them and a later step uses it.
    host::Object* plain = nullptr;
    host::Object* away = nullptr;
    // The order matters: the steps share one running level, and several undo the one before, such
    // as switching a customer back on or giving its tag back.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"customers came in the level's steps", [&] { play("coming", 700); }},
        {"customers served and gone", [&] {
             play("serving", 2500);
             EXPECT_GE(player.summary().customersServed, 2);
         }},
        {"a customer switched off", [&] { away = &firstCustomer(); away->setActive(false); }},
        {"the same switched on again", [&] { away->setActive(true); }},
        {"a customer's tag changed", [&] { firstCustomer().setTag("waiter"); }},
        {"the tag given back", [&] { world.findWithTag("waiter")->setTag(tags::customer); }},
        {"an object without a controller tagged as a customer", [&] {
             // This object has no controller, so the list must still hold it, with a null
             // controller.
             plain = &world.createObject("Plain");
             plain->setTag(tags::customer);
         }},
        {"that object destroyed", [&] { world.destroy(*plain); }},
        {"a customer moved under a switched-off parent", [&] {
             // The shelf is switched off before the customer moves, so the customer drops out of
             // the search through its parent alone, without being switched off itself.
             host::Object& shelf = world.createObject("Shelf");
             shelf.setActive(false);
             firstCustomer().setParent(&shelf);
         }},
    };
    // Each change falls between two frames, and the list is compared only after the next frame has
    // been played; three frames also show that it stays right.
    for (const auto& [what, change] : changes) {
        change();
        play(what, 3);
    }
}
