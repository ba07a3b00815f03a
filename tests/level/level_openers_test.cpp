// What opens and closes a level of the shipped scene (content/scenes/Game.json), played through
// the camera as a player would: the goal card, the first-level guide (followed by a player who
// does only what its hints say), and the result panel at the end.
#include <gtest/gtest.h>

#include <set>

#include "common/level_state.h"
#include "common/settings_keys.h"
#include "level/level_guide.h"
#include "level/main_game_controller.h"
#include "screens/heart_beat_animation_effect.h"
#include "testkit/test_world.h"

namespace {

struct Career {
    int id = 5;
    int seconds = 90;
    int goal = 100;
    int prize = 40;
    std::vector<int> products = {1, 3};
};

class Openers : public ::testing::Test {
protected:
    testkit::TestWorld tw{STACKSERVE_CONTENT_DIR};
    host::LogCapture logs;

    void chooseCareer(const Career& c) {
        auto& s = tw.settings();
        s.setString(settings_keys::GameMode, settings_keys::Career);
        s.setInt(settings_keys::CareerLevelID, c.id);
        s.setInt(settings_keys::CareerAvailableTime, c.seconds);
        s.setInt(settings_keys::CareerGoalBallance, c.goal);
        s.setInt(settings_keys::CareerPrize, c.prize);
        s.setInt(settings_keys::AvailableProducts, int(c.products.size()));
        for (std::size_t i = 0; i < c.products.size(); ++i) s.setInt(settings_keys::careerProduct(int(i)), c.products[i]);
    }
    std::string text(const std::string& path) { return tw.object(path).require<host::TextMesh>().text; }
    bool active(const std::string& path) { return tw->find(path) != nullptr; }  // finds active objects only
    double since() { return tw->time().timeSinceLevelLoadExact(); }
    void playFor(double seconds) {
        const double until = since() + seconds;
        while (since() < until - 1e-6) tw.frame();
    }
    // Found while it runs: a finished guide switches its object off.
    LevelGuide& guide() {
        if (!guide_) guide_ = &tw.object("Guide").require<LevelGuide>();
        return *guide_;
    }
    LevelGuide* guide_ = nullptr;

    // A player who does only what the guide's hint says: drags from the object the hand starts
    // at to the one it points at (after reading the hint for `readSeconds`), or waits a frame.
    // Returns the hints it followed.
    std::vector<std::string> followTheGuide(double limitSeconds, double readSeconds = 0) {
        std::vector<std::string> followed;
        while (guide().isRunning() && since() < limitSeconds) {
            const LevelGuide::Step step = guide().currentStep();
            host::Object* from = step.from.empty() ? nullptr : tw->find(step.from);
            host::Object* to = step.to.empty() ? nullptr : tw->find(step.to);
            if (!from || !to) {
                tw.frame();
                continue;
            }
            followed.push_back(step.hint);
            if (readSeconds > 0) {
                playFor(readSeconds);
                if (!guide().isRunning()) break;
                to = tw->find(step.to);  // what the hand pointed at may have moved or gone meanwhile
                if (!to || !tw->find(step.from)) continue;
            }
            const host::Vec3 target = to->position();
            tw.pressOn(step.from);
            tw.moveToWorld(target);
            tw.moveToWorld(target);
            tw.release();
            tw.frame();
        }
        return followed;
    }
};

// --- the goal card -----------------------------------------------------------------------------

TEST_F(Openers, TheGoalCardShowsTheCareerLevelAndHoldsTheClockUntilTapped) {
    chooseCareer({});
    tw.loadScene("Game");
    tw.frame();
    EXPECT_EQ(text("GoalCard/Goal"), "Earn 100 coins");
    EXPECT_EQ(text("GoalCard/Time"), "in 01 : 30");
    EXPECT_TRUE(active("GoalCard/Product1"));
    EXPECT_TRUE(active("GoalCard/Product2"));
    EXPECT_FALSE(active("GoalCard/Product3"));  // the level has two products
    EXPECT_TRUE(logs.contains("Goal card: Earn 100 coins / in 01 : 30 / products 1,3"));

    playFor(1.0);
    EXPECT_EQ(MainGameController::gameTime, 90);  // the clock waits for the card
    EXPECT_TRUE(tw->findAllWithTag("customer").empty());
    tw.tapOn("GoalCard/CardBG");
    EXPECT_FALSE(active("GoalCard"));
    playFor(9.5);
    EXPECT_EQ(MainGameController::gameTime, 80);  // 9.5 s of clock since the card closed
    EXPECT_FALSE(tw->findAllWithTag("customer").empty());
}

// While the card holds the clock, the clock stands exactly still: a time rounded up must not
// wobble across a whole second. The card and the clock say the same time.
TEST_F(Openers, WhileHeldTheClockShowsOneTimeTheSameAsTheGoalCard) {
    chooseCareer({.id = 2, .seconds = 148, .goal = 100, .prize = 0, .products = {1}});
    tw.loadScene("Game");
    std::set<std::string> shown;
    for (int n = 0; n < 95; ++n) {  // the card closes by itself after 2 s
        tw.frame();
        ASSERT_TRUE(active("GoalCard")) << n;
        shown.insert(text("HUD/TimeText"));
    }
    EXPECT_EQ(shown, std::set<std::string>{"02 : 28"});
    EXPECT_EQ(text("GoalCard/Time"), "in 02 : 28");
}

TEST_F(Openers, TheGoalCardClosesByItselfAfterTwoSecondsAndFreePlayHasItsOwn) {
    tw.settings().setString(settings_keys::GameMode, settings_keys::FreePlay);
    tw.settings().setInt(settings_keys::GuideSeen, 1);
    tw.loadScene("Game");
    tw.frame();
    EXPECT_EQ(text("GoalCard/Goal"), "Free play: earn 10000 coins");
    EXPECT_EQ(text("GoalCard/Time"), "No time limit");
    for (int n = 1; n <= 5; ++n) EXPECT_TRUE(active("GoalCard/Product" + std::to_string(n))) << n;
    playFor(1.9);
    EXPECT_TRUE(active("GoalCard"));
    playFor(0.2);
    EXPECT_FALSE(active("GoalCard"));
    EXPECT_NEAR(levelState.heldSeconds, 2.06, 0.03);
}

// The card of a career level that brings something for the first time names it and shows its
// picture, in the chosen language; as the career map hands the level over (what came before).
TEST_F(Openers, TheGoalCardOfALevelThatBringsSomethingNewSaysSoWithItsPictures) {
    struct Case {
        const char* language;
        int level;
        std::vector<int> products, earlier;  // the level's products, those of the levels before it
        int earlierLevels;
        bool candy, candyBefore;
        std::string line;
        std::vector<std::string> pictures;
    };
    const Case cases[] = {
        {"en", 2, {1, 2}, {1}, 1, false, false, "New: cheeseburger, cheese",
         {"pictures/customers/product_2.png", "pictures/kitchen/cheese.png"}},
        {"zh", 2, {1, 2}, {1}, 1, false, false, "新品：芝士汉堡、芝士",
         {"pictures/customers/product_2.png", "pictures/kitchen/cheese.png"}},
        {"en", 4, {1, 2, 3}, {1, 2}, 3, false, false, "New: veggie burger, lettuce, tomato",
         {"pictures/customers/product_3.png", "pictures/kitchen/lettuce.png", "pictures/kitchen/tomato.png"}},
        {"zh", 5, {1, 2, 3}, {1, 2, 3}, 4, true, false, "新品：糖果罐", {"pictures/customers/candy_jar.png"}},
        {"en", 6, {1, 2, 3}, {1, 2, 3}, 5, true, true, "", {}},  // nothing new
        {"en", 1, {1}, {}, 0, false, false, "", {}},  // the first level: its guide shows everything
        {"en", 2, {1, 2}, {1}, -1, false, false, "", {}},  // a hand-over that does not say what came before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " level " + std::to_string(c.level));
        testkit::TestWorld w{STACKSERVE_CONTENT_DIR};
        host::SettingsStore& s = w.settings();
        s.setString(settings_keys::Language, c.language);
        s.setInt(settings_keys::GuideSeen, 1);
        s.setString(settings_keys::GameMode, settings_keys::Career);
        s.setInt(settings_keys::CareerLevelID, c.level);
        s.setInt(settings_keys::CareerAvailableTime, 120);
        s.setInt(settings_keys::CareerGoalBallance, 400);
        s.setInt(settings_keys::AvailableProducts, int(c.products.size()));
        for (std::size_t i = 0; i < c.products.size(); ++i) s.setInt(settings_keys::careerProduct(int(i)), c.products[i]);
        s.setInt(settings_keys::CanUseCandy, c.candy ? 1 : 0);
        s.setInt(settings_keys::CareerEarlierLevels, c.earlierLevels);
        s.setInt(settings_keys::CareerEarlierProducts, int(c.earlier.size()));
        for (std::size_t i = 0; i < c.earlier.size(); ++i) s.setInt(settings_keys::careerEarlierProduct(int(i)), c.earlier[i]);
        s.setInt(settings_keys::CareerEarlierCandy, c.candyBefore ? 1 : 0);
        w.loadScene("Game");
        w.frame();
        EXPECT_EQ(w.object("GoalCard/NewLabel").require<host::TextMesh>().text, c.line);
        std::vector<std::string> pictures;
        for (int n = 1; n <= 4; ++n)
            if (host::Object* slot = w->find("GoalCard/New" + std::to_string(n)))
                pictures.push_back(slot->require<host::Renderer>().material().mainTexture->path);
        EXPECT_EQ(pictures, c.pictures);
    }
}

// Through the shipped career map: a player who has won level 1 taps level 2.
TEST_F(Openers, ChosenOnTheCareerMapLevelTwoAnnouncesCheese) {
    tw.settings().setInt(settings_keys::UserLevelAdvance, 1);
    tw.settings().setInt(settings_keys::GuideSeen, 1);
    tw.loadScene("LevelSelection");
    tw.frame();
    tw.tapOn("Pages/Page-1/Level-2");
    playFor(0.5);
    ASSERT_EQ(tw->activeSceneName(), "Game");
    tw.frame();
    EXPECT_EQ(text("GoalCard/NewLabel"), "New: cheeseburger, cheese");
    EXPECT_TRUE(logs.contains("Goal card: Earn 430 coins / in 02 : 27 / products 1,2 / New: cheeseburger, cheese"));
}

TEST_F(Openers, TheGoalCardAndTheGuideSpeakTheChosenLanguage) {
    tw.settings().setString(settings_keys::Language, "zh");
    chooseCareer({.id = 1, .seconds = 90, .goal = 100, .prize = 0, .products = {1}});
    tw.loadScene("Game");
    tw.frame();
    EXPECT_EQ(text("GoalCard/Goal"), "赚取 100 金币");
    EXPECT_EQ(text("GoalCard/Time"), "限时 01 : 30");
    tw.tapOn("GoalCard/CardBG");
    playFor(6);  // the first customer sits
    EXPECT_EQ(text("Guide/HintPlate/Hint"), "拿起下层面包，放到盘子上");
    EXPECT_EQ(text("Guide/Skip/Label"), "跳过");
}

// --- the first-level guide -------------------------------------------------------------------------

TEST_F(Openers, APlayerFollowingOnlyTheGuideServesTheFirstOrderWhileTheClockWaits) {
    chooseCareer({.id = 1, .seconds = 60, .goal = 1000, .prize = 0, .products = {1, 2, 3, 4, 5}});
    tw.loadScene("Game");
    tw.frame();
    ASSERT_TRUE(guide().isRunning());
    const std::vector<std::string> followed = followTheGuide(120);

    ASSERT_FALSE(guide().isRunning()) << "the guide did not finish";
    EXPECT_TRUE(logs.contains("Guide: done"));
    ASSERT_GE(followed.size(), 3u);
    EXPECT_EQ(followed.front(), "Take the bottom bun and put it on the plate");
    EXPECT_EQ(followed.back(), "Drag the plate to the customer");
    EXPECT_GT(MainGameController::totalMoneyMade, 0);
    EXPECT_EQ(tw->findAllWithTag("customer").size(), 1u);  // nobody else came meanwhile
    EXPECT_EQ(text("HUD/TimeText"), "01 : 00");            // and the clock stood still
    EXPECT_EQ(tw.settings().getInt(settings_keys::GuideSeen, 0), 1);

    playFor(5);  // now the level runs on its own
    EXPECT_EQ(text("HUD/TimeText"), "00 : 55");
}

// A player who reads each hint for longer than a customer's whole patience before doing it: the
// guided customer still waits for the order and is served.
TEST_F(Openers, TheGuidedCustomerWaitsForAPlayerWhoReadsSlowly) {
    chooseCareer({.id = 1, .seconds = 60, .goal = 1000, .prize = 0, .products = {1, 2, 3, 4, 5}});
    tw.loadScene("Game");
    tw.frame();
    ASSERT_TRUE(guide().isRunning());
    const std::vector<std::string> followed = followTheGuide(600, 40);

    ASSERT_FALSE(guide().isRunning()) << "the guide did not finish";
    ASSERT_GE(followed.size(), 3u);
    EXPECT_EQ(followed.back(), "Drag the plate to the customer");
    EXPECT_GT(MainGameController::totalMoneyMade, 0);  // the order was served, not walked away from
}

TEST_F(Openers, TheGuideCanBeSkippedAndIsThenNotShownAgain) {
    tw.settings().setString(settings_keys::GameMode, settings_keys::FreePlay);
    tw.loadScene("Game");
    tw.frame();
    tw.tapOn("GoalCard/CardBG");
    playFor(4);
    EXPECT_EQ(levelState.clockHolds, 1);  // the guide holds the clock
    tw.tapOn("Guide/Skip");
    EXPECT_TRUE(logs.contains("Guide: skipped"));
    EXPECT_EQ(levelState.clockHolds, 0);
    EXPECT_EQ(levelState.customerHolds, 0);
    EXPECT_EQ(tw.settings().getInt(settings_keys::GuideSeen, 0), 1);

    tw.loadScene("Game");
    tw.frame();
    EXPECT_FALSE(active("Guide"));
}

TEST_F(Openers, TheGuideIsDueOnlyInFreePlayAndTheFirstCareerLevelAndTheMenuArmsItAgain) {
    struct Case {
        const char* mode;
        int level;
        int seen;
        bool due;
    };
    const Case cases[] = {{"FREEPLAY", 0, 0, true}, {"CAREER", 1, 0, true}, {"CAREER", 2, 0, false},
                          {"CAREER", 1, 1, false}, {"FREEPLAY", 0, 1, false}};
    for (const Case& c : cases) {
        auto& s = tw.settings();
        s.setString(settings_keys::GameMode, c.mode);
        s.setInt(settings_keys::CareerLevelID, c.level);
        s.setInt(settings_keys::GuideSeen, c.seen);
        EXPECT_EQ(LevelGuide::isDue(s), c.due) << c.mode << " " << c.level << " seen " << c.seen;
    }
    tw.settings().setInt(settings_keys::GuideSeen, 1);
    tw.loadScene("Menu");
    tw.frame();
    tw.tapOn("GuideBtn");
    EXPECT_EQ(tw.settings().getInt(settings_keys::GuideSeen, 1), 0);
    EXPECT_EQ(text("GuideBtn/Label"), "Guide: on");
}

// --- the result panel -------------------------------------------------------------------------------

TEST_F(Openers, AWonLevelTellsItsStarsMoneyAndPrizeOneAfterTheOther) {
    tw.settings().setInt(settings_keys::PlayerMoney, 500);
    chooseCareer({.id = 5, .seconds = 90, .goal = 0, .prize = 40});  // goal 0: won in the first frame
    tw.loadScene("Game");
    tw.frame();
    ASSERT_TRUE(MainGameController::gameIsFinished);
    EXPECT_EQ(text("EndPanel/ResultMoney"), "");
    EXPECT_FALSE(active("EndPanel/ResultStars"));
    playFor(0.5);
    EXPECT_TRUE(active("EndPanel/ResultStars"));  // the first star
    playFor(3);
    EXPECT_TRUE(logs.contains("Result: 3 stars"));  // 90 s left: the career map's rule gives 3
    EXPECT_EQ(text("EndPanel/ResultMoney"), "Money 0 / goal 0");
    // Read plainly now: the prize, not a sum with the coins beside it.
    EXPECT_EQ(text("EndPanel/ResultPrize"), "Prize: +40 coins");
    // What ended the level, the time that was left and what each star asks for.
    EXPECT_EQ(text("EndPanel/ResultHeadline"), "Goal reached!");
    EXPECT_EQ(text("EndPanel/ResultTime"), "Time left 01 : 30");
    EXPECT_EQ(text("EndPanel/ResultStarRule"), "3 stars: over 60 s left, 2 stars: over 30 s\n1 star: the goal in time");
}

TEST_F(Openers, TheResultPanelSpeaksChinese) {
    tw.settings().setString(settings_keys::Language, "zh");
    chooseCareer({.id = 5, .seconds = 75, .goal = 0, .prize = 40});
    tw.loadScene("Game");
    tw.frame();
    playFor(3.5);
    EXPECT_EQ(text("EndPanel/ResultHeadline"), "目标达成！");
    EXPECT_EQ(text("EndPanel/ResultTime"), "剩余时间 01 : 15");
    EXPECT_EQ(text("EndPanel/ResultPrize"), "奖励：+40 金币");
}

// The buttons lie wholly inside the panel's frame (its border is a tenth of a unit and more).
TEST_F(Openers, TheResultPanelsButtonsSitInsideItsFrame) {
    chooseCareer({.id = 5, .seconds = 90, .goal = 0, .prize = 40});
    tw.loadScene("Game");
    tw.frame();
    const host::Object& bg = tw.object("EndPanel/EndBG");
    const host::Vec3 centre = bg.position(), size = bg.lossyScale();
    const float border = 0.35f;  // the frame drawn round the panel's picture
    for (const char* button : {"EndPanel/End-Restart", "EndPanel/End-Next", "EndPanel/End-Menu"}) {
        auto [lo, hi] = tw->colliderBounds(tw.object(button).require<host::Collider>());
        EXPECT_GE(lo.x, centre.x - size.x / 2 + border) << button;
        EXPECT_LE(hi.x, centre.x + size.x / 2 - border) << button;
        EXPECT_GE(lo.y, centre.y - size.y / 2 + border) << button;
    }
}

// What the panel shows once it has told everything: the picture of as many stars as the win
// earned, whatever the count.
TEST_F(Openers, TheStarsThePanelEndsOnAreTheStarsOfTheWin) {
    struct Case {
        int secondsLeft;
        int stars;
    };
    for (const Case& c : {Case{90, 3}, Case{45, 2}, Case{20, 1}}) {
        SCOPED_TRACE(c.stars);
        chooseCareer({.id = 5, .seconds = c.secondsLeft, .goal = 0, .prize = 40});  // won in the first frame
        tw.loadScene("Game");
        tw.frame();
        ASSERT_TRUE(MainGameController::gameIsFinished);
        playFor(4);
        ASSERT_TRUE(active("EndPanel/ResultStars"));
        EXPECT_EQ(tw.object("EndPanel/ResultStars").require<host::Renderer>().material().mainTexture->path,
                  "pictures/screens/stars_" + std::to_string(c.stars) + ".png");
    }
}

TEST_F(Openers, ALostLevelTellsHowFarFromTheGoalThePlayerWas) {
    chooseCareer({.id = 5, .seconds = 2, .goal = 300, .prize = 40});
    tw.loadScene("Game");
    tw.frame();
    tw.tapOn("GoalCard/CardBG");
    while (!MainGameController::gameIsFinished && since() < 10) tw.frame();
    ASSERT_TRUE(MainGameController::gameIsFinished);
    playFor(3);
    EXPECT_EQ(text("EndPanel/ResultMoney"), "Money 0 / goal 300");
    EXPECT_EQ(text("EndPanel/ResultPrize"), "300 short of the goal");
    EXPECT_FALSE(logs.containsSubstring("stars"));
    EXPECT_EQ(text("EndPanel/ResultHeadline"), "");
}

TEST_F(Openers, AfterAWinNextLeadsToTheMapWhereTheNewlyOpenedLevelPulses) {
    tw.settings().setInt(settings_keys::UserLevelAdvance, 2);
    chooseCareer({.id = 3, .seconds = 90, .goal = 0, .prize = 40});
    tw.loadScene("Game");
    tw.frame();
    ASSERT_TRUE(MainGameController::gameIsFinished);
    playFor(3);
    tw.tapOn("EndPanel/End-Next");
    tw.frames(3);
    ASSERT_EQ(tw->activeSceneName(), "LevelSelection");
    EXPECT_TRUE(tw.object("Pages/Page-1/Level-4").require<HeartBeatAnimationEffect>().enabled());
    EXPECT_FALSE(tw.object("Pages/Page-1/Level-3").require<HeartBeatAnimationEffect>().enabled());
}

}  // namespace
