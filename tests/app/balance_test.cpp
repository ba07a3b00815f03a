// The balance report: the levels are shared out over worker processes and every result comes
// back to its level, player and seed; the table, the coins per page and the plot say what the
// results say. And the autoplayer can play the first-level guide doing only what its hints say.
#include "app/balance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/autoplayer.h"
#include "app/career_levels.h"
#include "common/settings_keys.h"
#include "level/main_game_controller.h"
#include "testkit/test_world.h"

namespace {

std::vector<app::CareerLevel> levels(int n) {
    std::vector<app::CareerLevel> out;
    for (int id = 1; id <= n; ++id) {
        app::CareerLevel l;
        l.levelID = id;
        l.levelPrize = 100 * id;
        l.careerGoalBallance = 400 + 10 * id;
        l.careerAvailableTime = 120;
        l.availableProducts = {1};
        out.push_back(l);
    }
    return out;
}

// A made-up play: the faster the player and the earlier the level, the more seconds are left;
// the level number, the think time and the seed are folded in so a mixed-up result shows.
app::BalanceResult madeUp(const app::CareerLevel& level, const app::BalancePlayer& player, std::uint64_t seed) {
    app::BalanceResult r;
    r.secondsLeft = 100 - level.levelID * 3 - int(player.think * 10) - int(seed);
    r.won = r.secondsLeft > 0;
    r.stars = r.secondsLeft > 60 ? 3 : r.secondsLeft > 30 ? 2 : r.secondsLeft > 0 ? 1 : 0;
    r.money = level.levelID * 1000 + int(seed);
    return r;
}

}  // namespace

TEST(Balance, WorkerProcessesReportEveryLevelPlayerAndSeedInOrder) {
    const auto ls = levels(9);
    const auto players = app::balancePlayers();
    const std::vector<std::uint64_t> seeds = {1, 2};
    for (int workers : {1, 4, 100}) {
        SCOPED_TRACE(workers);
        const auto results = app::playBalance(ls, players, seeds, workers, madeUp);
        ASSERT_EQ(results.size(), ls.size() * players.size() * seeds.size());
        std::size_t i = 0;
        for (const auto& l : ls)
            for (std::size_t p = 0; p < players.size(); ++p)
                for (std::uint64_t s : seeds) {
                    const app::BalanceResult& r = results[i++];
                    const app::BalanceResult expected = madeUp(l, players[p], s);
                    EXPECT_EQ(r.levelID, l.levelID);
                    EXPECT_EQ(r.player, int(p));
                    EXPECT_EQ(r.seed, s);
                    EXPECT_EQ(r.secondsLeft, expected.secondsLeft);
                    EXPECT_EQ(r.money, expected.money);
                }
    }
}

TEST(Balance, AWorkerThatFailsIsReportedNotHidden) {
    auto failing = [](const app::CareerLevel& level, const app::BalancePlayer& p, std::uint64_t s) {
        if (level.levelID == 2) throw std::runtime_error("no such scene");
        return madeUp(level, p, s);
    };
    EXPECT_THROW(app::playBalance(levels(3), app::balancePlayers(), {1}, 2, failing), std::runtime_error);
}

TEST(Balance, TheTableCoinsAndPlotSayWhatTheResultsSay) {
    const auto ls = levels(16);
    const auto players = app::balancePlayers();
    const auto results = app::playBalance(ls, players, {1, 2}, 3, madeUp);

    std::ostringstream table;
    app::printBalanceTable(table, ls, players, results);
    const std::string t = table.str();
    EXPECT_NE(t.find("fast (0.0 s)"), std::string::npos) << t;
    EXPECT_NE(t.find("average (2.0 s)"), std::string::npos) << t;
    // Level 1, fast: 97 and 96 s left, a mean of 96.5 shown as 96 or 97; 3 stars; 2 of 2 won.
    EXPECT_NE(t.find("\n1        410   120   100  1          |       96      3    2/2"), std::string::npos) << t;

    std::ostringstream coins;
    app::printCoinsPerPage(coins, ls, players, results, {{"grill", 5000}, {"sauce", 750}});
    // Page 1 pays 100 + ... + 800 = 3600: the sauce (750) but not the grill as well.
    EXPECT_NE(coins.str().find("page 1:  3600 (buys sauce)"), std::string::npos) << coins.str();

    const app::Picture plot = app::plotBalance(ls, players, results);
    ASSERT_GT(plot.width, 0);
    ASSERT_GT(plot.height, 0);
    EXPECT_EQ(plot.rgba.size(), std::size_t(plot.width) * std::size_t(plot.height) * 4);
}

TEST(Balance, TheAutoplayerCanPlayTheFirstLevelFollowingOnlyTheGuide) {
    testkit::TestWorld game(STACKSERVE_CONTENT_DIR);
    const app::CareerLevel first = app::careerLevelNumbered(app::readCareerLevels(STACKSERVE_CONTENT_DIR), 1);
    app::handOverCareerLevel(game.settings(), first);
    host::LogCapture log;
    game.loadScene("Game");
    app::Autoplayer player(game.world());
    player.setFollowsGuide(true);
    const app::PlaySummary s = player.play(first.careerAvailableTime + 5.0);
    EXPECT_GE(s.guideStepsFollowed, 4);
    EXPECT_TRUE(log.contains("Guide: done"));
    EXPECT_TRUE(s.won);
    EXPECT_EQ(game.settings().getInt(settings_keys::GuideSeen, 0), 1);
}

// A slow reader: it thinks 12 or 20 s before each gesture, so a patty waits on the grill far
// longer than its keep-warm time while the guide holds the level. Nothing may burn meanwhile,
// the guided customer pays a full price and the level is won.
TEST(Balance, ASlowPlayerFollowingTheGuideFinishesItAndWinsTheFirstLevel) {
    for (double think : {12.0, 20.0}) {
        testkit::TestWorld game(STACKSERVE_CONTENT_DIR);
        const app::CareerLevel first = app::careerLevelNumbered(app::readCareerLevels(STACKSERVE_CONTENT_DIR), 1);
        app::handOverCareerLevel(game.settings(), first);
        host::LogCapture log;
        game.loadScene("Game");
        app::Autoplayer player(game.world());
        player.setFollowsGuide(true);
        player.setThinkingTime(think);
        const app::PlaySummary s = player.play(first.careerAvailableTime + 5.0);
        const std::vector<std::string> lines = log.messages();
        const auto done = std::find(lines.begin(), lines.end(), "Guide: done");
        ASSERT_NE(done, lines.end()) << think << " s of thought: the guide never ended";
        bool paid = false;
        for (auto line = lines.begin(); line != done; ++line) {
            EXPECT_FALSE(line->starts_with("Guide: It burnt")) << think << " s of thought";
            if (line->starts_with("FinalMoney: ")) {
                paid = true;
                EXPECT_GE(std::stoi(line->substr(12)), 100) << think << " s of thought: the guided customer's pay";
            }
        }
        EXPECT_TRUE(paid) << think;
        EXPECT_TRUE(s.won) << think << " s of thought";
    }
}
