// The one-time hints for new things, in the shipped game: a player who has won level 1 picks
// level 2 on the career map, which brings the cheeseburger and cheese. The first order for one
// brings a hint pointing at it, once; it is stored, does not show again, and the menu's guide
// button shows it again. The hints never cover the stack on the plate, the bubbles or what they
// point at.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "common/hints_seen.h"
#include "common/level_state.h"
#include "common/settings_keys.h"
#include "cover_check.h"
#include "level/first_use_hints.h"
#include "testkit/test_world.h"

namespace {

class FirstUse : public ::testing::Test {
protected:
    testkit::TestWorld tw{STACKSERVE_CONTENT_DIR};
    host::LogCapture logs;

    // Picks the level on the career map, as a player who has won the levels before it, and
    // closes the goal card.
    void playFromTheMap(int level) {
        tw.settings().setInt(settings_keys::UserLevelAdvance, level - 1);
        tw.settings().setInt(settings_keys::GuideSeen, 1);
        tw.loadScene("LevelSelection");
        tw.frame();
        tw.tapOn("Pages/Page-1/Level-" + std::to_string(level));
        for (int n = 0; n < 100 && tw->activeSceneName() != "Game"; ++n) tw.frame();
        ASSERT_EQ(tw->activeSceneName(), "Game");
        tw.frame();
        tw.tapOn("GoalCard/CardBG");
    }
    bool active(const std::string& path) { return tw->find(path) != nullptr; }  // finds active objects only
    double since() { return tw->time().timeSinceLevelLoadExact(); }
    bool hintShows() { return tw->find("Hints/HintPlate") != nullptr; }
    std::string hintText() { return tw.object("Hints/HintPlate/Hint").require<host::TextMesh>().text; }

    // The hints logged since the capture began, each as "TEXT [FROM -> TO]".
    std::vector<std::string> hintsLogged() {
        std::vector<std::string> out;
        for (const std::string& line : logs.messages())
            if (line.starts_with("Hint: ")) out.push_back(line.substr(6));
        return out;
    }

    // Plays on without a player until `seconds` of the level have passed, checking every frame
    // that a hint showing covers nothing it must not. Returns the texts of the hints that
    // showed, in order.
    std::vector<std::string> watch(double seconds) {
        std::vector<std::string> shown;
        while (since() < seconds) {
            tw.frame();
            if (!hintShows()) continue;
            const std::string text = hintText();
            if (shown.empty() || shown.back() != text) shown.push_back(text);
            cover_check::Named mustShow = cover_check::orders(tw.world());
            const std::vector<std::string> logged = hintsLogged();
            std::smatch m;
            static const std::regex pointed(R"(.*\[(.*) -> (.*)\]$)");
            if (!logged.empty() && std::regex_match(logged.back(), m, pointed))
                for (const std::string& name : {m[1].str(), m[2].str()})
                    if (host::Object* o = name.empty() ? nullptr : tw->find(name)) mustShow.push_back({name, o});
            if (cover_check::check(tw.world(), {{"strip", tw->find("Hints/HintPlate")}, {"hand", tw->find("Hints/Hand")}},
                                   mustShow, "hint \"" + text + "\"") > 0)
                break;
        }
        return shown;
    }
};

// With a stack four high on the plate, which the strip's usual place would cover.
TEST_F(FirstUse, LevelTwoPointsOnceAtTheCheeseburgerAndTheCheeseWhenFirstOrdered) {
    playFromTheMap(2);
    ASSERT_TRUE(active("Hints"));
    EXPECT_FALSE(hintShows());  // nothing until a customer orders something new
    for (const char* source : {"BunBottomSource", "CheeseSource", "CheeseSource", "BunTopSource"}) {
        tw.pressOn(source);
        tw.moveToObject("ServingPlate");
        tw.moveToObject("ServingPlate");
        tw.release();
        tw.waitSeconds(1);  // the source is ready again
    }
    ASSERT_EQ(levelState.deliveryQueueItems, 4);
    const std::vector<std::string> shown = watch(90);
    EXPECT_EQ(shown, (std::vector<std::string>{"New: cheeseburger! Stack it as the bubble shows", "New: cheese! Take it from here"}));
    const std::vector<std::string> logged = hintsLogged();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_TRUE(std::regex_match(logged[0], std::regex(R"(.* \[ -> Customer_\d+\])"))) << logged[0];
    EXPECT_EQ(logged[1], "New: cheese! Take it from here [ -> CheeseSource]");
    EXPECT_TRUE(hints_seen::seen(tw.settings(), "product-2"));
    EXPECT_TRUE(hints_seen::seen(tw.settings(), "ingredient-3"));
    EXPECT_FALSE(active("Hints"));  // all told: it is done for this level
}

TEST_F(FirstUse, AHintShowsForAFewSecondsAndEndsSoonerWhenWhatItPointsAtIsPressed) {
    playFromTheMap(2);
    while (!hintShows() && since() < 90) tw.frame();
    ASSERT_TRUE(hintShows());
    const double shownAt = since();
    while (hintShows() && since() < shownAt + 10) tw.frame();
    EXPECT_NEAR(since() - shownAt, 6.0, 0.05);  // the cheeseburger's hint: nothing to press on a customer
    // The cheese's hint comes next; taking cheese ends it at once.
    while (!hintShows() && since() < 100) tw.frame();
    ASSERT_EQ(hintText(), "New: cheese! Take it from here");
    tw.frame();
    // The hand stands beside the crate along the screen's bottom edge, in view.
    ASSERT_TRUE(active("Hints/Hand"));
    const host::Vec3 hand = tw.object("Hints/Hand").position(), crate = tw.object("CheeseSource").position();
    EXPECT_LT(std::abs(hand.x - crate.x), 1.3f);
    EXPECT_LT(std::abs(hand.y - crate.y), 1.0f);
    tw.pressOn("CheeseSource");
    tw.frame();
    EXPECT_FALSE(hintShows());
}

TEST_F(FirstUse, ShownHintsDoNotShowAgainUntilTheGuideButtonAsksForThem) {
    playFromTheMap(2);
    watch(90);
    ASSERT_EQ(hintsLogged().size(), 2u);

    logs.clear();
    playFromTheMap(2);
    EXPECT_FALSE(active("Hints"));
    watch(60);
    EXPECT_TRUE(hintsLogged().empty());

    tw.loadScene("Menu");
    tw.frame();
    tw.tapOn("GuideBtn");
    EXPECT_EQ(tw.settings().getString(settings_keys::HintsSeen), "");
    playFromTheMap(2);
    watch(90);
    EXPECT_EQ(hintsLogged().size(), 2u);
}

// Each new thing's hint in its own level, in both languages: level 4 brings the veggie burger
// with lettuce and tomato, level 5 the candy jar, whose hand goes from the jar to a customer.
TEST_F(FirstUse, EachLevelHintsAtWhatItBringsInTheChosenLanguage) {
    struct Case {
        int level;
        const char* language;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {4, "en", {"New: veggie burger! Stack it as the bubble shows", "New: lettuce! Take it from here", "New: tomato! Take it from here"}},
        {4, "zh", {"新菜品：蔬菜汉堡！照气泡里的顺序叠起来", "新食材：生菜！从这里拿", "新食材：番茄！从这里拿"}},
        {5, "en", {"Candy refills patience: drag it to a customer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.language);
        hints_seen::forgetAll(tw.settings());
        tw.settings().setString(settings_keys::Language, c.language);
        logs.clear();
        playFromTheMap(c.level);
        EXPECT_EQ(watch(140), c.shown);
    }
    ASSERT_FALSE(hintsLogged().empty());
    EXPECT_TRUE(std::regex_match(hintsLogged().back(), std::regex(R"(.*\[CandyJar -> Customer_\d+\])"))) << hintsLogged().back();
}

// Level 1 has the guide for all it offers, free play has nothing new: no hints there.
TEST_F(FirstUse, TheFirstLevelAndFreePlayHaveNoHints) {
    playFromTheMap(1);
    EXPECT_FALSE(active("Hints"));
    tw.settings().setString(settings_keys::GameMode, settings_keys::FreePlay);
    tw.loadScene("Game");
    tw.frame();
    EXPECT_FALSE(active("Hints"));
}

}  // namespace
