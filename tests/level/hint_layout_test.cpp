// The first-level guide's strip and hand, measured on screen as a player sees them: at every
// step of the guide, all through the hand's glide, neither covers the stack on the plate (the top
// bun of the burger being built too), the order's bubble, or the things the hand goes from and
// to, at 4:3, 16:9 and 21:9, whichever seat the guided customer takes. And the placement rules
// on their own: a glide that would cross what must stay clear goes round it, the strip keeps
// its place while it may.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/settings_keys.h"
#include "cover_check.h"
#include "level/hint_layout.h"
#include "level/level_guide.h"
#include "level/main_game_controller.h"
#include "testkit/test_world.h"

namespace {

class GuideLayout : public ::testing::Test {
protected:
    testkit::TestWorld tw{STACKSERVE_CONTENT_DIR};

    // Career level 1 as the map hands it over, its guide not seen yet.
    void openTheFirstLevel(int seat) {
        auto& s = tw.settings();
        s.setInt(settings_keys::GuideSeen, 0);
        s.setString(settings_keys::GameMode, settings_keys::Career);
        s.setInt(settings_keys::CareerLevelID, 1);
        s.setInt(settings_keys::CareerAvailableTime, 148);
        s.setInt(settings_keys::CareerGoalBallance, 400);
        s.setInt(settings_keys::CareerPrize, 100);
        s.setInt(settings_keys::AvailableProducts, 1);
        s.setInt(settings_keys::careerProduct(0), 1);
        tw.loadScene("Game");
        tw.frame();
        // Only `seat` is free, so the guided customer sits there.
        auto& seats = tw.object("GameController").require<MainGameController>().availableSeatForCustomers;
        for (std::size_t i = 0; i < seats.size(); ++i) seats[i] = int(i) == seat;
        tw.tapOn("GoalCard/CardBG");
    }
    LevelGuide& guide() { return tw.object("Guide").require<LevelGuide>(); }
    bool running() {
        host::Object* g = tw->find("Guide");
        return g && g->require<LevelGuide>().isRunning();
    }

    // At every window shape: neither the strip nor the hand covers the orders or what the
    // hand goes from and to.
    int checkFrame(const std::string& when) {
        cover_check::Named mustShow = cover_check::orders(tw.world());
        const LevelGuide::Step& step = guide().currentStep();
        for (const std::string& name : {step.from, step.to})
            if (host::Object* o = name.empty() ? nullptr : tw->find(name)) mustShow.push_back({name, o});
        return cover_check::check(tw.world(), {{"strip", tw->find("Guide/HintPlate")}, {"hand", tw->find("Guide/Hand")}},
                                  mustShow, when);
    }

    // Watches the hand's whole glide (and the strip) frame by frame, then does what the step
    // says: drags from the hand's start to its target, or waits. `steps` collects the hints.
    void followAndWatch(std::vector<std::string>& steps, const std::vector<std::string>& firstDrags = {}) {
        std::vector<std::string> pending = firstDrags;
        const float glide = guide().handSeconds + 0.4f;
        while (running() && tw->time().timeSinceLevelLoadExact() < 200) {
            const LevelGuide::Step step = guide().currentStep();
            if (steps.empty() || steps.back() != step.hint) steps.push_back(step.hint);
            for (int n = 0; n < int(glide / 0.02f) + 2 && running(); ++n) {
                if (checkFrame("step \"" + step.hint + "\"") > 0) return;
                tw.frame();
                if (!(guide().currentStep() == step)) break;
            }
            if (!running() || !(guide().currentStep() == step)) continue;
            host::Object* from = step.from.empty() ? nullptr : tw->find(step.from);
            host::Object* to = step.to.empty() ? nullptr : tw->find(step.to);
            if (!pending.empty()) {  // a player who errs first
                from = &tw.object(pending.front());
                to = &tw.object("ServingPlate");
                pending.erase(pending.begin());
            }
            if (!from || !to) continue;
            tw.pressOn(from->path());
            tw.moveToWorld(to->position());
            tw.moveToWorld(to->position());
            tw.release();
            tw.frame();
        }
    }
};

TEST_F(GuideLayout, TheStripAndTheHandLeaveTheStackTheBubbleAndWhatTheyPointAtClearAtEveryStep) {
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE("seat " + std::to_string(seat));
        openTheFirstLevel(seat);
        std::vector<std::string> steps;
        followAndWatch(steps);
        EXPECT_FALSE(running()) << "the guide did not finish";
        // The whole burger was built under the strip's eyes: bun, patty on and off the grill, top bun, plate.
        EXPECT_GE(steps.size(), 6u);
    }
}

// A player who puts the wrong thing on the plate meets the guide's step for the bin; the strip
// and the hand still leave the stack and the bin clear.
TEST_F(GuideLayout, TheStepForAWrongStackLeavesItClearToo) {
    openTheFirstLevel(1);
    std::vector<std::string> steps;
    followAndWatch(steps, {"BunBottomSource", "BunBottomSource"});
    EXPECT_NE(std::find(steps.begin(), steps.end(), "That is not the order: drag the plate to the trash bin"), steps.end());
    EXPECT_FALSE(running()) << "the guide did not finish";
}

// --- the rules on their own ------------------------------------------------------------------------

using hint_layout::Box;

const hint_layout::HandShape kHand{{-0.4f, -1.0f, 0.4f, 0}};  // hangs 1 below its tip, 0.8 wide
const Box kView{-8, -5, 8, 5};

TEST(HintLayout, TheHandGoesRoundWhatMustStayClearOrRestsAtTheTarget) {
    const Box start{-6, -1, -5, 0}, target{5, -1, 6, 0};
    // Nothing between: straight, the tip from below the start to below the target.
    const auto straight = hint_layout::routeHand(kHand, start, target, {}, kView);
    ASSERT_TRUE(straight);
    EXPECT_FALSE(hint_layout::routeCovers(kHand, *straight, {start, target}));
    EXPECT_LT(straight->to.y, target.y0);

    // A wall across the way below: the hand goes another way that does not touch it.
    const Box wall{-1, -3, 1, -1.6f};
    const auto round = hint_layout::routeHand(kHand, start, target, {wall}, kView);
    ASSERT_TRUE(round);
    EXPECT_FALSE(hint_layout::routeCovers(kHand, *round, {wall, start, target}));
    EXPECT_TRUE(round->glides());

    // Walled in on every side it could glide by: it rests beside the target.
    const Box band{-1, -5, 1, 5};
    const auto rest = hint_layout::routeHand(kHand, start, target, {band}, kView);
    ASSERT_TRUE(rest);
    EXPECT_FALSE(rest->glides());
    EXPECT_FALSE(hint_layout::routeCovers(kHand, *rest, {band, target}));

    // No place beside the target leaves everything clear: no hand at all.
    const Box around{3.5f, -3, 7.9f, 2};
    EXPECT_FALSE(hint_layout::routeHand(kHand, start, target, {around}, kView));
}

TEST(HintLayout, TheStripStaysHomeOrAsNearAsItCanAndKeepsItsPlace) {
    const host::Vec2 size{10, 0.7f}, home{0, -0.75f};
    EXPECT_EQ(hint_layout::placeStrip(size, home, std::nullopt, {}, {}, kView), home);
    // A stack reaching up through home: the strip moves just clear of it, up or down.
    const Box stack{-0.7f, -1.9f, 0.7f, -0.2f};
    const auto moved = hint_layout::placeStrip(size, home, std::nullopt, {stack}, {}, kView);
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->y >= stack.y1 + 0.35f - 1e-3f || moved->y <= stack.y0 - 0.35f + 1e-3f) << moved->y;
    EXPECT_LT(std::abs(moved->y - home.y), 1.6f);
    // Where it is, it stays while it covers nothing, though home is free again.
    EXPECT_EQ(hint_layout::placeStrip(size, home, moved, {}, {}, kView), moved);
    // It would rather not cover the hand's glide, but covers it before what must stay clear.
    const Box everywhereElse{-8, -5, 8, 3};
    const Box glide{-8, 3, 8, 5};
    const auto squeezed = hint_layout::placeStrip(size, home, std::nullopt, {everywhereElse}, {glide}, kView);
    ASSERT_TRUE(squeezed);
    EXPECT_GE(squeezed->y, 3.35f - 1e-3f);
    // Two things it would rather not cover and room to spare only one: the first given is spared
    // (the hand's glide before a patience bar), not both given up.
    const Box upper{-8, 0, 8, 5}, lower{-8, -5, 8, -1.5f};
    const Box middleBand{-8, -1.5f, 8, 0};
    const auto spared = hint_layout::placeStrip(size, home, std::nullopt, {}, {middleBand, upper, lower}, kView);
    ASSERT_TRUE(spared);
    EXPECT_LE(spared->y, -1.5f - 0.35f + 1e-3f) << "clear of the middle band and the upper box, over the lower one";
    // No room at all: nothing.
    EXPECT_FALSE(hint_layout::placeStrip(size, home, std::nullopt, {kView}, {}, kView));
}

}  // namespace
