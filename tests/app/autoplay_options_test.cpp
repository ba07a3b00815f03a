// The autoplayer's command line: read with the same reader, and worded the same, as stackserve's.
#include "app/autoplay_options.h"

#include <gtest/gtest.h>

#include "app/options.h"

namespace {

// Accepted arguments yield a text that matches none of the expected messages, so a mistake that
// slips through shows up as a mismatch. Exceptions of other types are not caught and fail the
// test.
std::string errorOf(const std::vector<std::string>& args) {
    try {
        app::parseAutoplayOptions(args);
    } catch (const app::OptionsError& e) {
        return e.what();
    }
    return "(accepted)";
}

// Options that exclude one another cannot share a command line, so --balance and its companions
// get a parse of their own.
TEST(AutoplayOptions, EveryOptionIsRead) {
    // The goal is joined to its option with = and the other values follow as separate arguments,
    // which covers both spellings.
    app::AutoplayOptions o = app::parseAutoplayOptions(
        {"--level", "3", "--goal=900", "--time", "60", "--products", "1,2", "--prize", "10", "--candy", "no",
         "--seconds", "30", "--think", "0.5", "--delta", "0.01", "--data-dir", "/tmp/d", "--seed", "9", "--log"});
    EXPECT_EQ(o.level, 3);
    EXPECT_EQ(o.goal, 900);
    EXPECT_EQ(o.time, 60);
    EXPECT_EQ(o.products, (std::vector<int>{1, 2}));
    EXPECT_EQ(o.prize, 10);
    EXPECT_EQ(o.candy, false);
    EXPECT_EQ(o.seconds, 30);
    EXPECT_EQ(o.think, 0.5);
    // Compared exactly, so the parser must give the same value as the literal.
    EXPECT_EQ(o.delta, 0.01);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.seed, 9u);
    EXPECT_TRUE(o.log);
    EXPECT_TRUE(o.customLevel());
    // An empty command line is valid and falls back to the default content directory.
    EXPECT_EQ(app::parseAutoplayOptions({}).contentDir, app::defaultContentDir());
    EXPECT_TRUE(app::parseAutoplayOptions({"--follow-guide"}).followGuide);

    // The same --seeds is refused in the table below when --balance is absent.
    app::AutoplayOptions b = app::parseAutoplayOptions({"--balance", "--seeds", "5", "--jobs", "2", "--plot", "p.png"});
    EXPECT_TRUE(b.balance);
    EXPECT_EQ(b.seeds, 5);
    EXPECT_EQ(b.jobs, 2);
    EXPECT_EQ(b.plot, "p.png");
}

// Whole messages are compared, so a change of wording or of a range has to be made here too.
TEST(AutoplayOptions, EveryMistakeIsNamed) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Some values sit just outside their range, such as level 0 and 0 jobs. A seed of -1 must be
    // refused, not wrapped round to the largest 64-bit number, 2^64 - 1.
    const Case cases[] = {
        {{"level"}, "unexpected argument 'level' (options start with --; see --help)"},
        {{"--levle", "3"}, "unknown option --levle (see --help)"},
        {{"--level"}, "--level needs a value"},
        {{"--level", "0"}, "--level: expected a whole number from 1 to 100000, got '0'"},
        {{"--log=yes"}, "--log takes no value"},
        {{"--candy", "maybe"}, "--candy: expected yes or no, got 'maybe'"},
        {{"--products", ""}, "--products: expected product numbers like 1,2,3"},
        // Level time over a tiny frame time used to overflow the frame count.
        {{"--delta", "1e-300"}, "--delta: expected seconds from 0.0001 to 10, got '1e-300'"},
        {{"--seconds", "1e300"}, "--seconds: expected seconds from 0.001 to 1000000, got '1e300'"},
        {{"--think", "-1"}, "--think: expected seconds from 0 to 60, got '-1'"},
        {{"--seed", "-1"}, "--seed: expected a whole number from 0 to 18446744073709551615, got '-1'"},
        {{"--data-dir", ""}, "--data-dir needs a value"},
        {{"--freeplay", "--level", "2"}, "--freeplay does not go with --level, --goal, --time, --products, --prize or --candy"},
        {{"--seeds", "2"}, "--seeds, --jobs and --plot go with --balance"},
        {{"--balance", "--jobs", "0"}, "--jobs: expected a whole number from 1 to 64, got '0'"},
        {{"--balance", "--plot", ""}, "--plot needs a value"},
        {{"--balance", "--data-dir", "/tmp/d"}, "--balance keeps its settings in memory: leave out --data-dir"},
        {{"--balance", "--goal", "5"},
         "--balance plays the career map's own levels: leave out --freeplay, --level and the level options"},
    };
    // EXPECT_EQ carries on after a mismatch, so one run reports every failing row. The first
    // argument labels the row, so a row must have at least one.
    for (auto& c : cases) EXPECT_EQ(errorOf(c.args), c.error) << c.args.front();
}

}  // namespace
