// The command line: every option read as documented, every mistake named.
#include <gtest/gtest.h>

#include "app/options.h"

using app::AppOptions;
using app::OptionsError;
using app::parseOptions;

namespace {
// A folder that exists, because --content is checked while the options are read and a missing
// folder is refused.
const std::string kContent = STACKSERVE_TEST_FIXTURES "/app";

// Turns the thrown message into a value that can be compared. Options that are accepted give
// "(accepted)", so a mistake that goes unnoticed shows up as a plain text difference. Other kinds
// of exception are not caught and fail the test.
std::string errorOf(const std::vector<std::string>& args) {
    try {
        parseOptions(args);
    } catch (const OptionsError& e) {
        return e.what();
    }
    return "(accepted)";
}
}  // namespace

TEST(Options, NothingGivenOpensTheMenuInAWindow) {
    AppOptions o = parseOptions({});
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.sceneName, "Menu");
    EXPECT_EQ(o.contentDir, app::defaultContentDir());
    EXPECT_EQ(o.seed, 1u);
    EXPECT_EQ(o.delta, 0.02);
    // Frames has a "not given" state of its own, apart from 0, which is a valid value for
    // --frames.
    EXPECT_FALSE(o.frames);
    EXPECT_TRUE(o.dataDir.empty());
    EXPECT_TRUE(o.appVersion.empty());
    EXPECT_TRUE(o.pictures.empty());
}

TEST(Options, EveryOptionIsRead) {
    // The seed is 2^64 - 1, the largest value an unsigned 64-bit number holds; a signed type on
    // the way would lose it. The two pictures use both spellings, a separate value and one after
    // the equals sign.
    AppOptions o = parseOptions({"--headless", "--scene", "Game", "--scene-file", "x/level.json", "--content", kContent,
                                 "--seed", "18446744073709551615", "--data-dir", "/tmp/d", "--app-version", "1.0.1",
                                 "--frames", "300", "--script", "play.txt", "--delta", "0.05", "--picture",
                                 "10:a.png", "--picture=0:dir/b:c.png"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.sceneName, "Game");
    EXPECT_TRUE(o.sceneNameGiven);
    EXPECT_EQ(o.sceneFile, "x/level.json");
    EXPECT_EQ(o.contentDir, kContent);
    EXPECT_EQ(o.seed, 18446744073709551615u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.appVersion, "1.0.1");
    EXPECT_EQ(o.frames, 300);
    EXPECT_EQ(o.scriptFile, "play.txt");
    EXPECT_EQ(o.delta, 0.05);
    ASSERT_EQ(o.pictures.size(), 2u);
    // Pictures stay in the order given, frame 10 before frame 0; parsing does not sort them.
    EXPECT_EQ(o.pictures[0].frame, 10);
    EXPECT_EQ(o.pictures[0].path, "a.png");
    EXPECT_EQ(o.pictures[1].frame, 0);
    EXPECT_EQ(o.pictures[1].path, "dir/b:c.png");  // only the first colon separates
}

TEST(Options, SettingsToWriteKeepTheirOrderAndType) {
    // --set takes three values: type, key and value. In the equals form only the type is joined to
    // the option and the other two still follow. The -7 is read as a value although it starts with
    // a dash.
    AppOptions o = parseOptions({"--headless", "--set", "int", "PlayerMoney", "-7", "--set", "float", "Level-1", "2.5",
                                 "--set=string", "gameMode", "CAREER mode"});
    ASSERT_EQ(o.settings.size(), 3u);
    EXPECT_EQ(o.settings[0].type, app::SettingType::Int);
    EXPECT_EQ(o.settings[0].key, "PlayerMoney");
    EXPECT_EQ(o.settings[0].intValue, -7);
    // 2.5 has an exact binary form, so comparing floats for equality is sound here.
    EXPECT_EQ(o.settings[1].floatValue, 2.5f);
    EXPECT_EQ(o.settings[2].stringValue, "CAREER mode");
}

TEST(Options, SizeSetsTheScreenAndDefaultsTo1280x720) {
    AppOptions given = parseOptions({"--headless", "--size", "1080x2340", "--content", kContent});
    EXPECT_EQ(given.screenWidth, 1080);
    EXPECT_EQ(given.screenHeight, 2340);
    // Tells a size that was asked for from the default, even if both were 1280x720.
    EXPECT_TRUE(given.sizeGiven);
    AppOptions fallback = parseOptions({"--headless", "--content", kContent});
    EXPECT_EQ(fallback.screenWidth, 1280);
    EXPECT_EQ(fallback.screenHeight, 720);
    EXPECT_FALSE(fallback.sizeGiven);
    // A window takes the size too (and then does not size itself from the display).
    AppOptions window = parseOptions({"--size", "800x600", "--content", kContent});
    EXPECT_TRUE(window.sizeGiven);
    EXPECT_EQ(window.screenWidth, 800);
}

TEST(Options, NameEqualsValueWorksLikeTwoArguments) {
    // Only the first argument stands alone; the others carry their value after the equals sign, so
    // the value must not be looked for in the next argument.
    AppOptions o = parseOptions({"--headless", "--frames=12", "--scene=Shop", "--content=" + kContent});
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.sceneName, "Shop");
}

TEST(Options, HelpNeedsNothingElseToBeRight) {
    // Without --help, these arguments would be refused because --frames needs --headless. Asking
    // for help puts that check aside.
    EXPECT_TRUE(parseOptions({"--help", "--frames", "3"}).help);
    EXPECT_TRUE(parseOptions({"-h"}).help);
}

TEST(Options, EveryMistakeIsNamed) {
    // The fixed part of two messages that several cases share; each case adds the refused text in
    // quotes.
    const std::string kBadPicture =
        "--picture: expected FRAME:PATH with a frame number of 0 or more (like 120:menu.png), got ";
    const std::string kBadSize = "--size: expected WIDTHxHEIGHT in pixels, 1 to 8192 each (like 1024x768), got ";
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Whole messages are compared, so a change of wording must be made here too. Several values
    // sit just past a limit: the long seed of twenty nines is above 2^64 - 1, about 1.8e19; 1e39
    // is above the largest float, about 3.4e38; a height of 9000 is above 8192; and picture frame
    // 11 comes after --frames 10. An empty value, as in "--scene=", counts as a missing one.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus (see --help)"},
        {{"-x"}, "unknown option -x (see --help)"},
        {{"Game"}, "unexpected argument 'Game' (options start with --; see --help)"},
        {{"--scene"}, "--scene needs a value"},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--scene="}, "--scene needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--headless", "--frames", "ten"}, "--frames: expected a whole number from 0 to 2147483647, got 'ten'"},
        {{"--headless", "--frames", "-1"}, "--frames: expected a whole number from 0 to 2147483647, got '-1'"},
        {{"--headless", "--frames", "2.5"}, "--frames: expected a whole number from 0 to 2147483647, got '2.5'"},
        {{"--seed", "-3"}, "--seed: expected a whole number from 0 to 18446744073709551615, got '-3'"},
        {{"--seed", "99999999999999999999"}, "--seed: expected a whole number from 0 to 18446744073709551615, got '99999999999999999999'"},
        {{"--headless", "--delta", "0"}, "--delta: expected seconds from 0.0001 to 10, got '0'"},
        {{"--headless", "--delta", "fast"}, "--delta: expected seconds from 0.0001 to 10, got 'fast'"},
        {{"--headless", "--delta", "nan"}, "--delta: expected seconds from 0.0001 to 10, got 'nan'"},
        // A tiny frame time would make a wait count more frames than a whole number holds.
        {{"--headless", "--delta", "1e-300"}, "--delta: expected seconds from 0.0001 to 10, got '1e-300'"},
        {{"--headless", "--set", "int", "PlayerMoney"}, "--set needs a value"},
        {{"--headless", "--set", "bool", "x", "1"}, "--set bool x: unknown setting type 'bool' (int, float or string)"},
        {{"--headless", "--set", "int", "x", "1.5"}, "--set int x: expected a 32-bit whole number, got '1.5'"},
        {{"--headless", "--set", "float", "x", "1e39"}, "--set float x: expected a number, got '1e39'"},
        {{"--set", "int", "x", "1"}, "--set needs --headless"},
        {{"--headless", "--picture", "12"}, kBadPicture + "'12'"},
        {{"--headless", "--picture", "12:"}, kBadPicture + "'12:'"},
        {{"--headless", "--picture", "x:a.png"}, kBadPicture + "'x:a.png'"},
        {{"--headless", "--picture", "-1:a.png"}, kBadPicture + "'-1:a.png'"},
        {{"--headless", "--frames", "10", "--picture", "11:a.png"},
         "--picture 11:a.png comes after the last frame (--frames 10)"},
        {{"--script", "play.txt"}, "--script needs --headless"},
        {{"--frames", "3"}, "--frames needs --headless"},
        {{"--picture", "1:a.png"}, "--picture needs --headless"},
        {{"--scene-file", "a.json"}, "--scene-file needs --headless"},
        {{"--size", "800x"}, kBadSize + "'800x'"},
        {{"--headless", "--size", "800"}, kBadSize + "'800'"},
        {{"--headless", "--size", "0x600"}, kBadSize + "'0x600'"},
        {{"--headless", "--size", "800x9000"}, kBadSize + "'800x9000'"},
        {{"--headless", "--size", "800x"}, kBadSize + "'800x'"},
        {{"--content", "/no/such/folder"}, "--content: no such folder /no/such/folder"},
    };
    // The arguments are printed with a failure, since the message alone may not tell which case it
    // was: two cases expect the same text for "800x".
    for (auto& c : cases) EXPECT_EQ(errorOf(c.args), c.error) << testing::PrintToString(c.args);
}
