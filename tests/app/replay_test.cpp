// Recording a run (--record) and playing it back (--replay): the same log line for line, the
// first difference named with both lines, the end's log digest and saved values checked, and
// recordings of another game refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_world.h"
#include "app/headless_runner.h"
#include "app/options.h"
#include "app/run_support.h"
#include "host/app_info.h"
#include "host/recording.h"

using apptest::RunResult;

namespace {

// Into a career level and a free-play level: taps, a pause, a key, a tester's write and a report
// from the platform, the things a recording carries besides the pointer.
const char* kPlay = R"(tap Button-02
wait 1.2
tap Level-1
wait 2
tap PauseBtn
wait 0.5
key Escape
set int guideSeen 1
report AdStatusListen "{\"type\":1,\"status\":0}"
wait 1
tap PauseBtn
tap Btn-Menu
frames 30
)";

// Runs the game inside the test process, in four steps a test can combine: record() writes
// play.ssrec, replay() plays that same path, and read() and rewrite() let a test alter the
// recording in between. A test has to call record() first, since the others expect the file to be
// there.
class Replay : public testing::Test {
protected:
    // Puts the headless and content options in front of the test's own. Options that cannot be
    // parsed come back as status 2 with their message in errors, so a test checks them just like a
    // run that failed by itself.
    RunResult run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--content", STACKSERVE_CONTENT_DIR});
        std::ostringstream out, err;
        RunResult r;
        try {
            r.status = app::runHeadless(app::parseOptions(args), out, err);
        } catch (const app::OptionsError& e) {
            r.status = 2;
            err << e.what();
        }
        r.log = apptest::linesOf(out.str());
        r.errors = err.str();
        return r;
    }
    // The extra options go last. Settings are kept in the folder "store", which replay() does not
    // pass on.
    RunResult record(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--data-dir", data.path("store"), "--script", data.write("play.txt", kPlay),
                                         "--record", recording()};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }
    // Gives neither a script nor a data folder, so the taps and starting values have to come out
    // of the recording.
    RunResult replay(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--replay", recording()};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }
    std::string recording() const { return data.path("play.ssrec"); }
    host::Recording read() const { return host::loadRecording(recording()); }
    void rewrite(const host::Recording& r) const {
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before a replay opens it. Binary mode keeps the encoded bytes free of
        // newline translation.
        std::ofstream(recording(), std::ios::binary | std::ios::trunc) << host::encodeRecording(r);
    }

    // Each test gets its own fixture object and with it its own folder, so no recording or saved
    // setting passes from one test to another.
    testkit::TempFolder data{"replay-test"};
};

TEST_F(Replay, PlaysBackToTheSameLogAndSavedValues) {
    RunResult recorded = record();
    ASSERT_EQ(recorded.status, 0) << recorded;
    RunResult played = replay();
    EXPECT_EQ(played.status, 0) << played;
    // Compares the logs here as well, so the test does not rest on the replay's own verdict, which
    // the next two checks read from errors.
    EXPECT_EQ(played.log, recorded.log);
    EXPECT_NE(played.errors.find("the same log"), std::string::npos) << played;
    EXPECT_NE(played.errors.find("and saved values"), std::string::npos) << played;

    // Equal logs would not show that the report and the tester's write were stored, so the
    // recording itself is searched for them.
    host::Recording r = read();
    ASSERT_TRUE(r.end);
    EXPECT_FALSE(r.end->saved.empty());  // the career choice and the level reached
    bool reported = false, testerWrote = false;
    for (const host::RecordedFrame& f : r.frames) {
        // The script's report step names no object; in the recording it is a message to the object
        // "Platform". The |= keeps a hit from an earlier frame.
        for (auto& m : f.messages) reported |= m.object == "Platform" && m.method == "AdStatusListen";
        for (auto& w : f.testerWrites) testerWrote |= w.key == "guideSeen";
    }
    EXPECT_TRUE(reported);
    EXPECT_TRUE(testerWrote);
}

// What the run started from comes from the recording, not from the data folder of the replay.
TEST_F(Replay, StartsFromTheRecordedSettings) {
    // --set takes three words: type, key and value. The replay below passes neither --set nor
    // --data-dir, so the language has to be among the starting settings in the file.
    ASSERT_EQ(record({"--set", "string", "language", "zh"}).status, 0);
    host::Recording r = read();
    bool language = false;
    for (auto& s : r.startingSettings) language |= s.key == "language" && s.value == host::SettingsBatch::Value("zh");
    EXPECT_TRUE(language);
    RunResult played = replay();
    EXPECT_EQ(played.status, 0) << played;
}

// Alters one message in the first frame that logged something. The replayed game still writes the
// original line, so that frame must be the first difference.
TEST_F(Replay, NamesTheFirstFrameThatDiffersWithBothLines) {
    ASSERT_EQ(record().status, 0);
    host::Recording r = read();
    long changed = 0;
    for (std::size_t i = 0; i < r.frames.size() && !changed; ++i)
        if (!r.frames[i].log.empty()) {
            // Frames count from 1 and the vector from 0: a first log entry in frames[4] gives 5. A
            // value above 0 also ends the loop.
            changed = long(i) + 1;
            // The level is left alone, and the expected text below says DEBUG, so the first entry
            // logged in the run must be a debug line.
            r.frames[i].log[0].message = "Order is correct.";
        }
    ASSERT_GT(changed, 0);
    rewrite(r);
    RunResult played = replay();
    // Status 1 means the replay ran and came out different; status 2, in the tests below, means it
    // was refused.
    EXPECT_EQ(played.status, 1) << played;
    std::string frame = std::to_string(changed);
    // The recorded line is expected whole, the played one only up to the tab after its frame
    // number, because its message depends on the game's content.
    EXPECT_NE(played.errors.find("differs from the recording at frame " + frame + ":\n  recorded: " + frame +
                                 "\tDEBUG\tOrder is correct.\n  played:   " + frame + "\t"),
              std::string::npos)
        << played;
}

TEST_F(Replay, ChecksTheSavedValuesAtTheEnd) {
    ASSERT_EQ(record().status, 0);
    host::Recording r = read();
    // Both conditions are needed before front(): the end may be absent, and front() on an empty
    // list is undefined.
    ASSERT_TRUE(r.end && !r.end->saved.empty());
    // A reference into r, so the assignment changes what rewrite() encodes. The frames and their
    // log stay as recorded, which leaves the saved value as the one difference to find.
    host::RecordedSetting& s = r.end->saved.front();
    s.value = host::SettingsBatch::Value(std::string("not what was saved"));
    rewrite(r);
    RunResult played = replay();
    EXPECT_EQ(played.status, 1) << played;
    EXPECT_NE(played.errors.find("the saved value " + s.key + " is \"not what was saved\" in the recording"), std::string::npos)
        << played;
}

TEST_F(Replay, RefusesAnotherGameVersionUnlessForced) {
    // The replay passes no --app-version, so it runs as the build's own version and the two
    // differ. The refusal must name both versions; with --force the same file plays to its end but
    // still warns.
    ASSERT_EQ(record({"--app-version", "0.9-old"}).status, 0);
    RunResult refused = replay();
    EXPECT_EQ(refused.status, 2) << refused;
    EXPECT_NE(refused.errors.find("recorded by game version 0.9-old"), std::string::npos) << refused;
    EXPECT_NE(refused.errors.find(std::string("this is game version ") + host::buildVersion()), std::string::npos) << refused;
    RunResult forced = replay({"--force"});
    EXPECT_EQ(forced.status, 0) << forced;
    EXPECT_NE(forced.errors.find("warning"), std::string::npos) << forced;
}

TEST_F(Replay, StopsEarlyAndPlaysWhatACrashLeft) {
    ASSERT_EQ(record().status, 0);
    // Stopping at frame 40 counts as success although the recording goes on after it.
    RunResult early = replay({"--replay-until", "40"});
    EXPECT_EQ(early.status, 0) << early;
    EXPECT_NE(early.errors.find("replayed " + recording() + ": 40 frames"), std::string::npos) << early;
    // std::stol reads the leading number and stops at the tab, so "40\tDEBUG\t..." gives 40.
    for (auto& line : early.log) EXPECT_LE(std::stol(line), 40) << line;

    host::Recording r = read();  // as if the game had died after frame 100
    // This is a cut only while kPlay lasts longer than 100 frames; resize would fill up a shorter
    // recording with empty frames.
    r.frames.resize(100);
    // The end describes the whole run, so it must go together with the frames that were cut.
    // Without it the replay still exits with 0 and says where the recording stops.
    r.end.reset();
    rewrite(r);
    RunResult cut = replay();
    EXPECT_EQ(cut.status, 0) << cut;
    EXPECT_NE(cut.errors.find("ends at frame 100 without its end"), std::string::npos) << cut;
}

TEST_F(Replay, BadRecordingsAndOptionsExitWithStatus2) {
    ASSERT_EQ(record().status, 0);
    std::string bytes = host::encodeRecording(read());
    // Dropping two bytes breaks the file in the middle of its data, which is refused. The
    // recording in the test above was shortened by whole frames and encoded again, which is
    // accepted.
    std::ofstream(recording(), std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - 2);
    RunResult cut = replay();
    EXPECT_EQ(cut.status, 2) << cut;
    // rfind with position 0 looks at the start only, so the message must begin with the file's
    // path.
    EXPECT_EQ(cut.errors.rfind(recording() + ": frame ", 0), 0u) << cut;
    EXPECT_NE(cut.errors.find("cut short"), std::string::npos) << cut;

    RunResult missing = run({"--replay", data.path("none.ssrec")});
    EXPECT_EQ(missing.status, 2) << missing;
    EXPECT_NE(missing.errors.find("none.ssrec"), std::string::npos) << missing;
    // The first entry spells out its type so that the list's element type can be deduced; the
    // other braces are then read as the same type.
    for (std::vector<std::string> conflict :
         {std::vector<std::string>{"--script", "x.txt"}, {"--seed", "3"}, {"--scene", "Game"}, {"--delta", "0.01"}}) {
        RunResult r = replay(conflict);
        EXPECT_EQ(r.status, 2) << r;
        EXPECT_NE(r.errors.find(conflict[0] + " cannot be used with --replay"), std::string::npos) << r;
    }
    RunResult noReplay = run({"--force"});
    EXPECT_EQ(noReplay.status, 2);
    EXPECT_NE(noReplay.errors.find("--force needs --replay"), std::string::npos) << noReplay;
}

}  // namespace

namespace {

// The recordings of real play kept under tests/replays: each must reach its recorded end, and
// the list of digests must say how each ends. Played with --force: a content change that leaves
// the game's rules alone (pictures, atlases) must not fail them, one that changes what happens
// does, until scripts/replays.sh rerecord writes them anew.
TEST(ReplaysUnderTests, EachPlaysToItsRecordedEnd) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(STACKSERVE_SOURCE_DIR) / "tests" / "replays";
    // If the list cannot be read, the string stays empty and the search below fails for the first
    // recording played.
    std::ifstream listFile(dir / "digests.txt");
    std::string list((std::istreambuf_iterator<char>(listFile)), std::istreambuf_iterator<char>());
    int played = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Skips digests.txt, which lies in the same folder.
        if (entry.path().extension() != host::kRecordingSuffix) continue;
        SCOPED_TRACE(entry.path().string());
        ++played;
        app::AppOptions options = app::parseOptions(
            {"--headless", "--content", STACKSERVE_CONTENT_DIR, "--replay", entry.path().string(), "--force"});
        std::ostringstream out, err;
        // EXPECT, not ASSERT, so one recording that differs does not keep the others from being
        // played.
        EXPECT_EQ(app::runHeadless(options, out, err), 0)
            << err.str() << "\nIf the game's rules changed on purpose, scripts/replays.sh rerecord writes the recordings anew.";
        host::Recording r = host::loadRecording(entry.path().string());
        ASSERT_TRUE(r.end);
        // The line break is part of the text searched for, so a listed summary that merely starts
        // the same way does not match.
        std::string line = entry.path().filename().string() + ": " + host::endSummary(*r.end) + "\n";
        EXPECT_NE(list.find(line), std::string::npos) << "tests/replays/digests.txt lacks " << line
                                                      << "(scripts/replays.sh rerecord writes it)";
    }
    // Without this, an empty folder or a changed suffix would pass with nothing played.
    EXPECT_GT(played, 0);
}

}  // namespace

namespace {

// A bug report is the recording so far, closed as if the game stopped there and marked with the
// frame its last minute starts after; the recording itself goes on.
TEST(BugReport, IsTheRecordingSoFarWithItsLastMinuteMarked) {
    testkit::TempFolder data("bug-report-test");
    // The order of declaration matters: the world is destroyed before the recorder it points to,
    // and the recorder before the folder that holds its file.
    host::Recorder recorder(host::recordingFile(data.path("game.ssrec")));
    app::GameWorldSetup setup;
    setup.contentDir = STACKSERVE_CONTENT_DIR;
    setup.recorder = &recorder;
    auto world = app::makeGameWorld(setup);
    // The calls follow the run: begin before the scene is loaded, loaded after it, then
    // frameStarting and frameDone around each step. The replay below runs without --force, so the
    // digest is taken from the same content folder.
    recorder.begin(*world, {.contentDigest = host::contentDigest(STACKSERVE_CONTENT_DIR), .seed = 1, .firstScene = "Menu",
                            .recordedBy = "test"});
    world->loadSceneNow("Menu");
    recorder.loaded();
    for (int i = 0; i < 200; ++i) {  // 100 seconds
        recorder.frameStarting(0.5, {});
        world->setInput({});
        world->step(0.5);
        recorder.frameDone();
    }
    // The argument is in seconds: 60 at 0.5 a frame are 120 frames, and 200 - 120 = 80.
    std::string report = recorder.reportSoFar(60);
    host::Recording r = host::parseRecording(report, "report.ssrec");
    ASSERT_TRUE(r.end);
    EXPECT_EQ(r.frames.size(), 200u);
    EXPECT_EQ(r.end->reportFrom, 80);  // frames 81 to 200: the last 60 seconds
    EXPECT_FALSE(host::loadRecording(data.path("game.ssrec")).end);  // still recording

    std::string file = data.write("report.ssrec", report);
    std::ostringstream out, err;
    int status = app::runHeadless(app::parseOptions({"--headless", "--content", STACKSERVE_CONTENT_DIR, "--replay", file}),
                                  out, err);
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_NE(err.str().find("is a bug report: the minute it is about starts after frame 80"), std::string::npos) << err.str();
}

}  // namespace
