// The built `stackserve` program, run as CI and tools run it: exit statuses, messages on
// stderr, and the game's log on stdout, on a scene of data components only.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

#include "app/run_support.h"
#include "host/app_info.h"

using apptest::RunResult;

namespace {

// Tests here start this file as a separate process, so the program must be built before they run.
const std::string kProgram = STACKSERVE_BINARY_DIR "/src/stackserve";

// Runs the program with these arguments (each passed as one word) and collects what it wrote.
RunResult runProgram(const testkit::TempFolder& dir, const std::vector<std::string>& args) {
    std::string command = "'" + kProgram + "'";
    for (auto& a : args) {
        std::string quoted;
        // Inside single quotes the shell takes everything literally except a single quote. That
        // one closes the quotes, adds an escaped quote and opens them again: it's becomes
        // 'it'\''s'.
        for (char c : a) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += " '" + quoted + "'";
    }
    // Both files are emptied by each run, so a result holds the output of its own run and not of
    // the one before.
    command += " >'" + dir.path("out.txt") + "' 2>'" + dir.path("err.txt") + "'";
    int raw = std::system(command.c_str());
    RunResult r;
    // std::system returns a wait status, not the exit code, so it has to be unpacked. -1 stands
    // for a command that did not exit normally.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream out(dir.path("out.txt")), err(dir.path("err.txt"));
    r.log = apptest::linesOf({std::istreambuf_iterator<char>(out), {}});
    r.errors = {std::istreambuf_iterator<char>(err), {}};
    return r;
}

// Runs the fixture scene Labels with its data folder inside the test's own folder. Two runs in one
// test therefore share their settings, and two tests do not.
class Program : public testing::Test {
protected:
    RunResult headless(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--content", apptest::kFixtures, "--scene", "Labels",
                                         "--data-dir", dir.path("data")};
        // An empty script means that no --script option is passed at all.
        if (!script.empty()) {
            args.push_back("--script");
            args.push_back(scriptFile = dir.write("play.txt", script));
        }
        args.insert(args.end(), extra.begin(), extra.end());
        return runProgram(dir, args);
    }
    testkit::TempFolder dir;
    std::string scriptFile;
};

}  // namespace

TEST_F(Program, PrintsTheGamesLogOneEntryALine) {
    // The first print runs before any frame and is logged at frame 0, the second after three
    // frames at frame 3.
    RunResult r = headless("print Sign/Text TextMesh text\nframes 3\nprint Sign/Text TextMesh fontSize\n");
    EXPECT_EQ(r.status, 0) << r;
    std::vector<std::string> expected = {"0\tDEBUG\tSign/Text.TextMesh.text = Today's special",
                                         "3\tDEBUG\tSign/Text.TextMesh.fontSize = 48"};
    EXPECT_EQ(r.log, expected) << r;
    EXPECT_EQ(r.errors, "");
}

TEST_F(Program, SettingsLastFromOneRunToTheNext) {
    // The two calls are separate processes, so the values can only come back from the data folder.
    // The second call overwrites play.txt but leaves that folder alone.
    EXPECT_EQ(headless("set int PlayerMoney 75\nset string \"shop item\" \"it's mine\"\n").status, 0);
    RunResult r = headless("print-setting int PlayerMoney\nprint-setting string \"shop item\"\n");
    EXPECT_TRUE(r.logged("0\tDEBUG\tPlayerMoney = 75")) << r;
    EXPECT_TRUE(r.logged("0\tDEBUG\tshop item = it's mine")) << r;
}

TEST_F(Program, ADamagedSettingsFileIsReportedInTheLogAndTheRunGoesOn) {
    // The program has not run yet, so the folder must be made before the damaged file can be put
    // into it.
    std::filesystem::create_directories(dir.path("data"));
    dir.write("data/settings.db", std::string(3000, 'x'));
    RunResult r = headless("print-setting int PlayerMoney\n");
    EXPECT_EQ(r.status, 0) << r;
    ASSERT_GE(r.log.size(), 2u) << r;
    // Only the start of the entry is compared, which leaves the rest of the message free. After
    // the damage the setting reads as absent and the run still exits with 0.
    EXPECT_EQ(r.log[0].rfind("0\tERROR\tsettings store " + dir.path("data/settings.db") + " is damaged", 0), 0u) << r;
    EXPECT_TRUE(r.logged("0\tDEBUG\tPlayerMoney = <absent>")) << r;
}

TEST_F(Program, BadInputExitsWithStatusTwoAndSaysWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The bad step is on the second line, hence the ":2:" expected below.
    std::string script = dir.write("bad.txt", "frames 1\ntap\n");
    // Errors about a script start with the script's path, the others with the program's name. The
    // whole of stderr is compared, so nothing else may be written there.
    const Case cases[] = {
        {{"--headless", "--frames"}, "stackserve: --frames needs a value\n"},
        {{"--no-such-option"}, "stackserve: unknown option --no-such-option (see --help)\n"},
        {{"--headless", "--content", apptest::kFixtures, "--scene", "Labels", "--data-dir", dir.path("data"), "--script",
          script},
         script + ":2: expected \"tap TARGET\"\n"},
        {{"--headless", "--content", apptest::kFixtures, "--scene", "Missing", "--data-dir", dir.path("data")},
         "stackserve: scenes/Missing.json: cannot open file (looked for " + apptest::kFixtures + "/scenes/Missing.json)\n"},
        // A script that is not a text file used to abort the program (a folder) or exhaust its
        // memory (a device).
        {{"--headless", "--script", dir.path()}, dir.path() + ": cannot read the script file: is a folder, not a file\n"},
        {{"--headless", "--script", "/dev/zero"}, "/dev/zero: cannot read the script file: is a device, not a file\n"},
        {{"--headless", "--scene-file", "/dev/zero", "--data-dir", dir.path("data")},
         "stackserve: /dev/zero: is a device, not a file (looked for /dev/zero)\n"},
    };
    for (auto& c : cases) {
        RunResult r = runProgram(dir, c.args);
        EXPECT_EQ(r.status, 2) << testing::PrintToString(c.args) << r;
        EXPECT_EQ(r.errors, c.error);
    }
}

TEST_F(Program, HelpListsTheOptions) {
    RunResult r = runProgram(dir, {"--help"});
    EXPECT_EQ(r.status, 0);
    ASSERT_FALSE(r.log.empty());
    EXPECT_EQ(r.log[0], "usage: stackserve [options]");
    for (const char* option : {"--headless", "--scene", "--scene-file", "--content", "--seed", "--data-dir",
                               "--app-version", "--frames", "--script", "--delta", "--picture", "--set", "--size"}) {
        bool listed = false;
        // The two spaces before and the one after the name keep the line for --scene-file from
        // counting as --scene.
        for (auto& l : r.log) listed = listed || l.find(std::string("  ") + option + " ") != std::string::npos;
        EXPECT_TRUE(listed) << option;
    }
}

// Where no window can be seen the program does not run on drawing nowhere: one line that says
// so and how to play without a window, and a failing exit status.
TEST_F(Program, WithoutADisplayTheWindowRefusesInOneLine) {
    // An empty value names no driver; dummy and offscreen are SDL drivers that show no window.
    for (const char* driver : {"", "dummy", "offscreen"}) {
        SCOPED_TRACE(std::string("SDL_VIDEODRIVER=") + driver);
        // env -u removes the display variables for this one command, so the test gives the same
        // result on a machine with a desktop and leaves its own environment as it was.
        std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=" + std::string(driver) + " '" +
                              kProgram + "' --content '" + apptest::kFixtures + "' --scene Labels --data-dir '" +
                              dir.path("data") + "' >'" + dir.path("out.txt") + "' 2>'" + dir.path("err.txt") + "'";
        int raw = std::system(command.c_str());
        // WEXITSTATUS has a meaning only after a normal exit.
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 1);
        std::ifstream err(dir.path("err.txt"));
        std::string errors{std::istreambuf_iterator<char>(err), {}};
        // One line break means one complete line.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find("stackserve: no display"), std::string::npos) << errors;
        EXPECT_NE(errors.find("--headless"), std::string::npos) << errors;
    }
}
