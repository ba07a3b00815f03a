// The headless runner played in-process on the fixture scene tests/fixtures/app/scenes/Counter.json,
// whose behaviours log what the scripted input did, frame by frame.
#include "app/headless_runner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/options.h"
#include "host/host.h"
#include "app/run_support.h"
#include "app/runner_behaviours.h"

using apptest::RunResult;

namespace {

// Records every picture asked for, with the frame the world had reached.
class FakePictures : public host::PictureWriter {
public:
    // One entry for each picture asked for, kept in the order of the requests, so a test can check
    // the order and the frame together.
    std::vector<std::pair<long, std::string>> written;
    // When set, each write throws before anything is recorded, so the written list stays empty and
    // the runner has to deal with a PictureError.
    bool fail = false;
    void write(host::World& world, const std::string& path) override {
        if (fail) throw host::PictureError(path + ": the disk is full");
        written.emplace_back(world.time().frameCount(), path);
    }
};

// Each test gets its own fixture and so its own temporary folder. Runs made within one test share
// that folder, which is how a second run can see the settings that a first run saved.
class Runner : public testing::Test {
protected:
    // totalTaps is class-wide and outlives a world, so it is put back to 0 for each test. It is
    // not reset between two runs of the same test: a test that prints it after a second run would
    // also count the first run's taps.
    void SetUp() override {
        apptest::registerRunnerBehaviours();
        apptest::TapCounter::totalTaps = 0;
    }

    // Runs the Counter scene with these extra options and script lines.
    RunResult run(const std::string& script, std::vector<std::string> extra = {}, host::PictureWriter* pictures = nullptr) {
        // The common options come first and the extra ones are added after them, so a test can
        // pass --scene again and the later one wins, as the Faulty and Kitchen runs do.
        std::vector<std::string> args = {"--headless", "--content", apptest::kFixtures, "--scene", "Counter",
                                         "--data-dir", data.path("data")};
        // An empty script means no --script option at all, which is a different case from a script
        // file without lines. The path is kept in scriptFile because the runner's messages begin
        // with it.
        if (!script.empty()) {
            args.push_back("--script");
            args.push_back(scriptFile = data.write("play.txt", script));
        }
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out, err;
        RunResult r;
        // Parsing happens outside the runner, so a mistake in a test's options leaves run() as an
        // exception and never shows up as an exit status.
        app::AppOptions options = app::parseOptions(args);
        // Without a fake, the overload that chooses its own picture writer is used;
        // ABuildThatCannotDrawSaysSo depends on that.
        r.status = pictures ? app::runHeadless(options, out, err, *pictures) : app::runHeadless(options, out, err);
        // The game's log comes from the first stream and the runner's own complaints from the
        // second. Keeping them apart lets a test demand that errors be exactly empty while the log
        // is full.
        r.log = apptest::linesOf(out.str());
        r.errors = err.str();
        return r;
    }

    // Holds the script play.txt and, beside it, the subfolder "data" that the runs get as their
    // data folder.
    testkit::TempFolder data;
    // Set by run(), so an expected message that contains it has to be built after the run. A run
    // without a script leaves the earlier value in place.
    std::string scriptFile;
};

}  // namespace

// --- pointer ---------------------------------------------------------------------------------

TEST_F(Runner, TapPressesInOneFrameAndReleasesInTheNext) {
    // A tap costs two frames, the press in frame 1 and the release in frame 2. The prints cost
    // none: they run once the tap is over and so carry frame 2, the last one played.
    RunResult r = run("tap Left\nprint Left TapCounter taps\nprint Right TapCounter taps\n");
    EXPECT_EQ(r.status, 0) << r;
    EXPECT_TRUE(r.logged("1\tDEBUG\ttapped Left 1")) << r;
    EXPECT_TRUE(r.logged("2\tDEBUG\treleased")) << r;
    EXPECT_TRUE(r.logged("2\tDEBUG\tLeft.TapCounter.taps = 1")) << r;
    EXPECT_TRUE(r.logged("2\tDEBUG\tRight.TapCounter.taps = 0")) << r;
    EXPECT_EQ(r.errors, "");
}

TEST_F(Runner, PressMoveAndReleaseAreOneFrameEach) {
    // Four pointer steps give frames 1 to 4, so the release is logged in frame 4. The class-wide
    // count of 1 confirms that neither move was taken for a second press.
    RunResult r = run("press Right\nmove Left\nmove screen:10,10\nrelease\nprint-static TapCounter totalTaps\n");
    EXPECT_EQ(r.status, 0) << r;
    EXPECT_TRUE(r.logged("1\tDEBUG\ttapped Right 1")) << r;
    EXPECT_TRUE(r.withMessage("tapped Left 1").empty()) << r;  // moving onto it while held is no press
    EXPECT_TRUE(r.logged("4\tDEBUG\treleased")) << r;
    EXPECT_TRUE(r.logged("4\tDEBUG\tTapCounter.totalTaps = 1")) << r;
}

TEST_F(Runner, TargetsByWorldPointScreenPointAndPath) {
    // Left stands at world (-4, 0): a quarter of the way in from the left edge of 17.78 units.
    RunResult r = run("tap world:4,0\ntap screen:352,360\ntap Twin\ntap Panel/Label\ntap world:0,3\n");
    // At two frames a tap, the five presses fall in frames 1, 3, 5, 7 and 9. The screen target
    // follows from the default 1280 by 720 size: 1280 pixels over 17.78 units is 72 a unit, so
    // world x = -4 lies at 640 - 4 * 72 = 352, and y = 0 is the middle, 360.
    EXPECT_EQ(r.status, 0) << r;
    EXPECT_TRUE(r.logged("1\tDEBUG\ttapped Right 1")) << r;
    EXPECT_TRUE(r.logged("3\tDEBUG\ttapped Left 1")) << r;
    // "Twin" is the active one of two with that name; the inactive one at (0, 3) is never hit.
    EXPECT_TRUE(r.logged("5\tDEBUG\ttapped Twin 1")) << r;
    // A second hit could only come from the last tap, which aims at the place of the inactive
    // Twin.
    EXPECT_EQ(r.withMessage("tapped Twin 2").size(), 0u) << r;
}

TEST_F(Runner, TouchesAreAlsoMouseButtonZero) {
    // Each touch step lasts one frame. Left counts a tap both when the touch begins and when it
    // moves, but not while it rests, so its count stops at 2. The touch ends away from Left, and
    // the mouse release is still seen in that same frame.
    RunResult r = run(
        "touch began Left\n"        // 1: the press rule's mouse-down case
        "touch moved Left\n"        // 2: the press rule's moved-touch case
        "touch stationary Left\n"   // 3
        "frames 1\n"                // 4: the finger rests
        "touch ended world:0,0\n"   // 5
        "frames 1\n");              // 6: no touch
    EXPECT_EQ(r.status, 0) << r;
    std::vector<std::string> expected = {"1\tDEBUG\ttapped Left 1",   "1\tDEBUG\ttouch began",
                                         "2\tDEBUG\ttapped Left 2",   "2\tDEBUG\ttouch moved",
                                         "3\tDEBUG\ttouch stationary", "4\tDEBUG\ttouch stationary",
                                         "5\tDEBUG\ttouch ended",      "5\tDEBUG\treleased"};
    // The log also holds lines such as the delta and the version, so only tap, touch and release
    // lines are kept. Comparing the whole list then checks the order too, and that frame 6 adds
    // nothing.
    std::vector<std::string> played;
    for (auto& l : r.log)
        if (l.find("tapped") != std::string::npos || l.find("touch") != std::string::npos ||
            l.find("released") != std::string::npos)
            played.push_back(l);
    EXPECT_EQ(played, expected) << r;
}

TEST_F(Runner, KeysAreDownInOneFrameAndUpInTheNext) {
    // A key step takes two frames, down and up, so the second key can only go down in frame 3.
    RunResult r = run("key Escape\nkey P\n");
    EXPECT_EQ(r.status, 0) << r;
    EXPECT_TRUE(r.logged("1\tDEBUG\tkey down Escape")) << r;
    EXPECT_TRUE(r.logged("2\tDEBUG\tkey up Escape")) << r;
    EXPECT_TRUE(r.logged("3\tDEBUG\tkey down P")) << r;
    EXPECT_TRUE(r.logged("4\tDEBUG\tkey up P")) << r;
}

// --- time ------------------------------------------------------------------------------------

TEST_F(Runner, WaitCountsRealSecondsInFramesOfTheDelta) {
    // Printing a key that was never set is a cheap probe: the step costs no frame, so the number
    // on its line is the count of frames the wait took. Here 0.1 / 0.02 = 5.
    RunResult normal = run("wait 0.1\nprint-setting int nothing\n");
    EXPECT_TRUE(normal.logged("5\tDEBUG\tnothing = <absent>")) << normal;
    EXPECT_TRUE(normal.logged("1\tDEBUG\tdelta 0.02")) << normal;
    // The same wait at a delta of 0.05 takes 0.1 / 0.05 = 2 frames: the script counts seconds, not
    // a fixed number of frames.
    RunResult slow = run("wait 0.1\nprint-setting int nothing\n", {"--delta", "0.05"});
    EXPECT_TRUE(slow.logged("2\tDEBUG\tnothing = <absent>")) << slow;
    EXPECT_TRUE(slow.logged("1\tDEBUG\tdelta 0.05")) << slow;
    // 0.03 / 0.02 is 1.5 frames, which becomes 2: a wait may last longer than asked, but not
    // shorter.
    RunResult uneven = run("wait 0.03\nprint-setting int nothing\n");  // rounded up to whole frames
    EXPECT_TRUE(uneven.logged("2\tDEBUG\tnothing = <absent>")) << uneven;
}

TEST_F(Runner, FramesEndTheRunEvenInTheMiddleOfAScript) {
    RunResult r = run("frames 2\ntap Left\ntap Right\n", {"--frames", "3"});
    EXPECT_EQ(r.status, 0) << r;
    EXPECT_TRUE(r.logged("3\tDEBUG\ttapped Left 1")) << r;
    EXPECT_TRUE(r.withMessage("released").empty()) << r;  // frame 4 never ran
    EXPECT_EQ(r.errors, "stackserve: the run ended at frame 3 (--frames) during " + scriptFile + ":2: tap Left\n");

    // One more frame lets the first tap finish. The limit now falls between two steps, so the
    // message says "before" and names the step that did not start.
    RunResult exact = run("frames 2\ntap Left\ntap Right\n", {"--frames", "4"});
    EXPECT_EQ(exact.errors, "stackserve: the run ended at frame 4 (--frames) before " + scriptFile + ":3: tap Right\n");
    // A script that ends exactly on the last allowed frame has nothing left to play, so no message
    // is written.
    EXPECT_TRUE(run("frames 2\n", {"--frames", "2"}).errors.empty());
}

TEST_F(Runner, WithoutAScriptTheRunLastsTheFramesAskedFor) {
    FakePictures pictures;
    // A picture of the last allowed frame is still taken: 7 is within a limit of 7.
    RunResult r = run("", {"--frames", "7", "--picture", "7:end.png"}, &pictures);
    EXPECT_EQ(r.status, 0) << r;
    ASSERT_EQ(pictures.written.size(), 1u);
    EXPECT_EQ(pictures.written[0].first, 7);
}

// --- pictures --------------------------------------------------------------------------------

TEST_F(Runner, PicturesAreTakenAfterTheirFramesAndExtendTheRun) {
    FakePictures pictures;
    // The script alone would end after frame 1; the picture of frame 4 keeps the world running
    // until then. Frame 0 is the loaded scene before any step of time. The two pictures of frame 1
    // keep their order from the command line.
    RunResult r = run("frames 1\n", {"--picture", "0:loaded.png", "--picture", "4:later.png", "--picture", "1:a.png",
                                     "--picture", "1:b.png"},
                      &pictures);
    EXPECT_EQ(r.status, 0) << r;
    std::vector<std::pair<long, std::string>> expected = {{0, "loaded.png"}, {1, "a.png"}, {1, "b.png"}, {4, "later.png"}};
    EXPECT_EQ(pictures.written, expected);
}

TEST_F(Runner, APictureThatCannotBeWrittenFailsTheRunButNotTheFrames) {
    FakePictures pictures;
    pictures.fail = true;
    // The failure is told in the exit status and in one error line, but frame 2 is still played,
    // as the release shows.
    RunResult r = run("tap Left\n", {"--picture", "1:x.png"}, &pictures);
    EXPECT_EQ(r.status, app::kExitFailed) << r;
    EXPECT_EQ(r.errors, "stackserve: picture of frame 1: x.png: the disk is full\n");
    EXPECT_TRUE(r.logged("2\tDEBUG\treleased")) << r;
}

TEST_F(Runner, ABuildThatCannotDrawSaysSo) {
    // With neither a script nor --frames, the picture alone makes the run reach frame 1. No fake
    // is passed, so the message comes from the runner's default writer.
    RunResult r = run("", {"--picture", "1:x.png"});
    EXPECT_EQ(r.status, app::kExitFailed) << r;
    EXPECT_NE(r.errors.find("picture of frame 1: x.png: pictures need the desktop backend"), std::string::npos) << r;
}

// --- settings ----------------------------------------------------------------------------------

TEST_F(Runner, SettingsAreSetPrintedAndKeptInTheDataFolder) {
    // Setting and printing take no frame, so these lines are marked 0. The closing tap is there
    // for the second run: it makes the game itself write taps.Right.
    RunResult first = run(
        "set int PlayerMoney 120\nset float Level-1 37.5\nset string gameMode \"CAREER\"\n"
        "print-setting int PlayerMoney\nprint-setting float Level-1\nprint-setting string gameMode\n"
        "print-setting int userLevelAdvance\ntap Right\n");
    EXPECT_EQ(first.status, 0) << first;
    EXPECT_TRUE(first.logged("0\tDEBUG\tPlayerMoney = 120")) << first;
    EXPECT_TRUE(first.logged("0\tDEBUG\tLevel-1 = 37.5")) << first;
    EXPECT_TRUE(first.logged("0\tDEBUG\tgameMode = CAREER")) << first;
    // A key that was never written prints as <absent>, which keeps it apart from a stored 0.
    EXPECT_TRUE(first.logged("0\tDEBUG\tuserLevelAdvance = <absent>")) << first;
    EXPECT_TRUE(std::filesystem::exists(data.path("data/settings.db")));

    // This run shares only the data folder with the first. It prints at frame 0, before the game
    // has played a frame, so both values must have come from the disk.
    RunResult second = run("print-setting int PlayerMoney\nprint-setting int taps.Right\n");
    EXPECT_TRUE(second.logged("0\tDEBUG\tPlayerMoney = 120")) << second;
    EXPECT_TRUE(second.logged("0\tDEBUG\ttaps.Right = 1")) << second;  // written by the game itself
}

TEST_F(Runner, PrintingASettingWithAnotherTypeWarnsAndShowsTheDefault) {
    // The key exists but holds a string, so an int read gives the default 0 with a warning, and
    // not <absent>.
    RunResult r = run("set string gameMode FREEPLAY\nprint-setting int gameMode\n");
    EXPECT_TRUE(r.logged("0\tWARNING\tsettings key 'gameMode' read as int but holds string")) << r;
    EXPECT_TRUE(r.logged("0\tDEBUG\tgameMode = 0")) << r;
}

// --- what the game is told -----------------------------------------------------------------------

TEST_F(Runner, SeedAndVersionReachTheGame) {
    // Gives the first line with the random value, or "(none)". Two runs without such a line would
    // compare as equal, but the later check that seeds 7 and 8 differ would then fail.
    auto randomLine = [](const RunResult& r) {
        for (auto& l : r.log)
            if (l.find("\trandom ") != std::string::npos) return l;
        return std::string("(none)");
    };
    RunResult a = run("frames 1\n", {"--seed", "7"});
    RunResult b = run("frames 1\n", {"--seed", "7"});
    RunResult c = run("frames 1\n", {"--seed", "8", "--app-version", "9.9.9"});
    EXPECT_EQ(randomLine(a), randomLine(b));
    EXPECT_NE(randomLine(a), randomLine(c));
    // Without --app-version the game is told the version of the build.
    EXPECT_TRUE(a.logged(std::string("1\tDEBUG\tversion ") + host::buildVersion())) << a;
    EXPECT_TRUE(c.logged("1\tDEBUG\tversion 9.9.9")) << c;
    EXPECT_TRUE(a.logged("1\tDEBUG\tscene Counter")) << a;
}

TEST_F(Runner, ASceneFileIsLoadedUnderItsOwnName) {
    std::string file = apptest::kFixtures + "/scenes/Counter.json";
    RunResult plain = run("frames 1\n", {"--scene-file", file});
    EXPECT_EQ(plain.status, 0) << plain;
    EXPECT_TRUE(plain.logged("1\tDEBUG\tscene Counter")) << plain;
    // The objects still come from Counter.json; the later --scene changes only the name that the
    // game sees.
    RunResult named = run("frames 1\n", {"--scene-file", file, "--scene", "Kitchen"});
    EXPECT_TRUE(named.logged("1\tDEBUG\tscene Kitchen")) << named;
}

TEST_F(Runner, PrintsReadDataComponentsAndSayWhatIsThere) {
    // All three prints run before the first frame. The last one cannot be answered and ends the
    // run, but what the first two logged remains. The message lists the components the object does
    // have, to help correct the script.
    RunResult r = run("print Panel/Label TextMesh text\nprint Left BoxCollider size\nprint Left Renderer color\n");
    EXPECT_TRUE(r.logged("0\tDEBUG\tPanel/Label.TextMesh.text = Taps: 0")) << r;
    EXPECT_TRUE(r.logged("0\tDEBUG\tLeft.BoxCollider.size = (2, 2, 0.2)")) << r;
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.errors, scriptFile + ":3: object 'Left' has no Renderer (it has: BoxCollider, TapCounter)\n");
}

TEST_F(Runner, PrintsReadAnObjectsOwnPlaceTagAndActiveState) {
    RunResult r = run(
        "print Left position\nprint Left scale\nprint \"Main Camera\" rotation\nprint \"Main Camera\" tag\n"
        "print Panel/Label active\nprint Hidden active\nprint Hidden position\n");
    EXPECT_TRUE(r.logged("0\tDEBUG\tLeft.position = (-4, 0, 0)")) << r;
    EXPECT_TRUE(r.logged("0\tDEBUG\tLeft.scale = (1, 1, 1)")) << r;
    EXPECT_TRUE(r.logged("0\tDEBUG\tMain Camera.rotation = (0, 0, 0)")) << r;
    EXPECT_TRUE(r.logged("0\tDEBUG\tMain Camera.tag = MainCamera")) << r;
    EXPECT_TRUE(r.logged("0\tDEBUG\tPanel/Label.active = true")) << r;
    EXPECT_TRUE(r.logged("0\tDEBUG\tHidden.active = false")) << r;
    // Only "active" looks at inactive objects: everything else is about what is in play.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.errors, scriptFile + ":7: no active object 'Hidden'\n");
}

TEST_F(Runner, AReportReachesThePlatformObjectInTheNextFrame) {
    // Reports cost no frame, so both wait for the same frame 1 and arrive there together. The
    // quotes keep "Loaded Banner" one value.
    RunResult r = run("report OnVideoAdReward \"1\"\nreport AdStatusListen \"Loaded Banner\"\nframes 1\n");
    EXPECT_EQ(r.status, 0) << r;
    EXPECT_TRUE(r.logged("1\tDEBUG\tPlatform OnVideoAdReward 1")) << r;
    EXPECT_TRUE(r.logged("1\tDEBUG\tPlatform AdStatusListen Loaded Banner")) << r;
}

TEST_F(Runner, SettingsOnTheCommandLineAreWrittenBeforeTheSceneLoads) {
    // Both ways of writing --set are used, and -5 has to be taken as the value and not as an
    // option.
    RunResult r = run("print-setting int PlayerMoney\nframes 1\n",
                      {"--set", "string", "greeting", "hello there", "--set=int", "PlayerMoney", "-5"});
    EXPECT_EQ(r.status, 0) << r;
    EXPECT_TRUE(r.logged("1\tDEBUG\tgreeting hello there")) << r;  // read by the scene as it starts
    EXPECT_TRUE(r.logged("0\tDEBUG\tPlayerMoney = -5")) << r;
}

TEST_F(Runner, AFailedAbsenceCheckIsReportedAndTheRunGoesOn) {
    RunResult r = run("absent Nobody\nabsent Left\nabsent Hidden\ntap Right\n");
    EXPECT_EQ(r.status, 1) << r;
    EXPECT_EQ(r.errors, scriptFile + ":2: check failed: there is an active object 'Left'\n");
    EXPECT_TRUE(r.logged("0\tDEBUG\tabsent Nobody: yes")) << r;
    EXPECT_TRUE(r.logged("0\tDEBUG\tabsent Left: no")) << r;
    EXPECT_TRUE(r.logged("0\tDEBUG\tabsent Hidden: yes")) << r;
    EXPECT_TRUE(r.logged("1\tDEBUG\ttapped Right 1")) << r;
}

// An error every frame is written once, then counted: 1,500 frames give three lines, not 1,500.
TEST_F(Runner, AnErrorRepeatedEveryFrameIsCountedNotRepeated) {
    RunResult r = run("", {"--scene", "Faulty", "--frames", "1500"});
    EXPECT_EQ(r.status, 0) << r;
    std::vector<std::string> errors;
    for (auto& l : r.log)
        if (l.find("\tERROR\t") != std::string::npos) errors.push_back(l);
    // The first line is written in frame 1. Frames 2 to 1001 are the 1000 repeats of the second
    // line, and frames 1002 to 1500 are the remaining 499, written when the run ends: 1 + 1000 +
    // 499 = 1500.
    ASSERT_EQ(errors.size(), 3u) << r;
    EXPECT_TRUE(errors[0].starts_with("1\tERROR\t")) << errors[0];
    EXPECT_NE(errors[0].find("failed: broken"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1], "1001\tERROR\t(repeated 1000 times)");
    EXPECT_EQ(errors[2], "1500\tERROR\t(repeated 499 times)");
}

// --- mistakes found while running ------------------------------------------------------------------

TEST_F(Runner, AStepThatCannotRunStopsTheRunNamingItsLine) {
    struct Case {
        std::string script;
        std::string error;  // after "FILE:"
    };
    const Case cases[] = {
        {"frames 1\ntap Nobody\n", "2: no active object 'Nobody'"},
        {"release\n", "1: nothing is pressed (press comes first)"},
        {"press Left\npress Right\n", "2: the pointer is already down (release it first)"},
        {"touch moved Left\n", "1: touch moved: no finger is down (touch began comes first)"},
        {"touch began Left\nmove Right\n", "2: a finger is down: move it with \"touch moved\""},
        {"touch began Left\ntap Right\n", "2: the pointer is already down (release it first)"},
        {"print Left TapCounter speed\n", "1: TapCounter has no field speed (fields: taps)"},
        {"print-static TapCounter taps\n", "1: TapCounter has no class-wide field taps (class-wide: totalTaps)"},
        {"print-static Nothing x\n", "1: unknown component class Nothing"},
        {"print Twin/Child TextMesh text\n", "1: no active object 'Twin/Child'"},
    };
    for (auto& c : cases) {
        // Each case writes its script over the last one in the same folder. The expected message
        // is built after the run, because run() sets the path.
        RunResult r = run(c.script);
        EXPECT_EQ(r.status, app::kExitBadInput) << c.script;
        EXPECT_EQ(r.errors, scriptFile + ":" + c.error + "\n") << c.script;
    }
}

TEST_F(Runner, ABadScriptLineStopsTheRunBeforeAnythingRuns) {
    // The first line is valid, yet nothing is logged: the whole script is read before the scene
    // plays, so a late mistake cannot leave a run half done.
    RunResult r = run("tap Left\nhop\n");
    EXPECT_EQ(r.status, app::kExitBadInput);
    EXPECT_TRUE(r.log.empty()) << r;
    // rfind from position 0 gives 0 only when the message starts with this text; what follows it
    // is left open.
    EXPECT_EQ(r.errors.rfind(scriptFile + ":2: unknown step 'hop'", 0), 0u) << r.errors;
}

TEST_F(Runner, ASceneThatDoesNotLoadExitsWithTheLoadersMessage) {
    // The file is well-formed JSON with a component type that does not exist, so the failure comes
    // from building the scene and not from reading the text. The message must name both the file
    // and the type.
    std::string bad = data.write("broken.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    RunResult r = run("", {"--scene-file", bad});
    EXPECT_EQ(r.status, app::kExitBadInput) << r;
    EXPECT_EQ(r.errors.rfind("stackserve: " + bad, 0), 0u) << r.errors;
    EXPECT_NE(r.errors.find("Nope"), std::string::npos) << r.errors;

    // A scene given by name is looked for under scenes/ in the content folder, and the message
    // shows that path, not just the name.
    RunResult missing = run("", {"--scene", "NoSuchScene"});
    EXPECT_EQ(missing.status, app::kExitBadInput);
    EXPECT_NE(missing.errors.find("scenes/NoSuchScene.json"), std::string::npos) << missing.errors;
}

TEST_F(Runner, AWorldPointNeedsAMainCamera) {
    std::string noCamera = data.write("bare.json", R"({"objects": [{"name": "A"}]})");
    RunResult r = run("tap world:0,0\n", {"--scene-file", noCamera});
    EXPECT_EQ(r.status, app::kExitBadInput);
    EXPECT_NE(r.errors.find(":1: there is no main camera"), std::string::npos) << r.errors;
}
