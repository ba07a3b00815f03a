// Reading input scripts: each step as written, and every bad line named by file and line.
#include <gtest/gtest.h>

#include "app/script.h"
#include "host/file_read.h"
#include "run_support.h"

#include <sys/stat.h>

using app::parseScript;
using app::Script;
using app::ScriptError;
using app::ScriptStep;
using app::Target;
using Kind = app::ScriptStep::Kind;

namespace {
// Parses one line as a whole script. A wrong number of steps is reported and the run goes on; when
// there is none, an empty step is returned so that steps[0] is not read. A line the parser refuses
// throws out of here and fails the calling test.
ScriptStep only(const std::string& line) {
    Script s = parseScript(line, "play.txt");
    EXPECT_EQ(s.steps.size(), 1u) << line;
    return s.steps.empty() ? ScriptStep{} : s.steps[0];
}

// Returns the parser's message, or "(accepted)", which equals no expected error, so a bad line
// that gets through shows up plainly in the failure.
std::string errorOf(const std::string& text) {
    try {
        parseScript(text, "play.txt");
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "(accepted)";
}
}  // namespace

TEST(Script, CommentsAndBlankLinesAreSkippedAndLinesKeepTheirNumbers) {
    Script s = parseScript("# start\n\n   \nframes 2\n  # indented comment\r\n\twait 0.5\r\nrelease", "play.txt");
    ASSERT_EQ(s.steps.size(), 3u);
    EXPECT_EQ(s.steps[0].line, 4);
    EXPECT_EQ(s.steps[1].line, 6);
    // The leading tab and the trailing carriage return are gone from the kept text.
    EXPECT_EQ(s.steps[1].text, "wait 0.5");
    EXPECT_EQ(s.steps[2].line, 7);
    EXPECT_EQ(s.where(s.steps[2], "went wrong"), "play.txt:7: went wrong");
}

TEST(Script, TimingSteps) {
    ScriptStep wait = only("wait 1.25");
    EXPECT_EQ(wait.kind, Kind::Wait);
    // 1.25 has an exact binary form, so comparing with == is sound.
    EXPECT_EQ(wait.seconds, 1.25);
    ScriptStep frames = only("frames 40");
    EXPECT_EQ(frames.kind, Kind::Frames);
    EXPECT_EQ(frames.count, 40);
    // Zero is the lowest wait accepted; -1 is among the bad lines below.
    EXPECT_EQ(only("wait 0").seconds, 0);
}

TEST(Script, PointerStepsAndTheirTargets) {
    // A step names either an object or a point. The half that is not used must keep its empty
    // value, so both are compared in each case.
    struct Case {
        std::string line;
        Kind kind;
        Target::Kind target;
        std::string object;
        host::Vec2 point;
    };
    // Names with spaces need quotes, \" inside them stands for a quote, and a path with slashes is
    // kept as one name. The prefixes screen: and world: turn the word into a point, whose numbers
    // may be negative or have an exponent: 1e-1 is 0.1.
    const Case cases[] = {
        {"tap Button-01", Kind::Tap, Target::Kind::Object, "Button-01", {}},
        {"press HUD/PauseBtn", Kind::Press, Target::Kind::Object, "HUD/PauseBtn", {}},
        {"move \"Main Counter/Patty 2\"", Kind::Move, Target::Kind::Object, "Main Counter/Patty 2", {}},
        {"press \"say \\\"hi\\\"\"", Kind::Press, Target::Kind::Object, "say \"hi\"", {}},
        {"tap screen:640,360", Kind::Tap, Target::Kind::Screen, "", {640, 360}},
        {"move world:-3.5,1e-1", Kind::Move, Target::Kind::World, "", {-3.5f, 0.1f}},
        {"touch began screen:0,720", Kind::Touch, Target::Kind::Screen, "", {0, 720}},
    };
    for (auto& c : cases) {
        ScriptStep s = only(c.line);
        EXPECT_EQ(s.kind, c.kind) << c.line;
        EXPECT_EQ(s.target.kind, c.target) << c.line;
        EXPECT_EQ(s.target.object, c.object) << c.line;
        EXPECT_EQ(s.target.point, c.point) << c.line;
    }
    // Kept out of the table because release takes no target.
    EXPECT_EQ(only("release").kind, Kind::Release);
}

TEST(Script, TouchPhasesAndKeys) {
    EXPECT_EQ(only("touch began Plate").phase, host::TouchPhase::Began);
    EXPECT_EQ(only("touch moved Plate").phase, host::TouchPhase::Moved);
    EXPECT_EQ(only("touch stationary Plate").phase, host::TouchPhase::Stationary);
    EXPECT_EQ(only("touch ended Plate").phase, host::TouchPhase::Ended);
    // Key names are matched with their capitals: "key escape" is refused in the table of bad
    // lines.
    EXPECT_EQ(only("key P").key, host::Key::P);
    EXPECT_EQ(only("key R").key, host::Key::R);
    EXPECT_EQ(only("key Escape").key, host::Key::Escape);
}

TEST(Script, SettingsAndPrints) {
    ScriptStep i = only("set int PlayerMoney -250");
    EXPECT_EQ(i.kind, Kind::Set);
    EXPECT_EQ(i.setting.type, app::SettingType::Int);
    EXPECT_EQ(i.setting.key, "PlayerMoney");
    EXPECT_EQ(i.setting.intValue, -250);
    // The value lands in the member that belongs to the named type. 41.5 is exact as a float, so
    // == works here.
    EXPECT_EQ(only("set float Level-3 41.5").setting.floatValue, 41.5f);
    // Quotes allow spaces in the key as well as in the value, and a # inside the value does not
    // start a comment.
    ScriptStep str = only("set string \"odd key\" \"CAREER mode#1\"");
    EXPECT_EQ(str.setting.key, "odd key");
    EXPECT_EQ(str.setting.stringValue, "CAREER mode#1");
    // An empty value is allowed, unlike an empty object name.
    EXPECT_EQ(only("set string gameMode \"\"").setting.stringValue, "");

    // The number of words picks the form of print: three are an object, a component and a field,
    // two are an object and one of its properties.
    ScriptStep p = only("print HUD/MoneyText TextMesh text");
    EXPECT_EQ(p.kind, Kind::Print);
    EXPECT_EQ(p.object, "HUD/MoneyText");
    EXPECT_EQ(p.component, "TextMesh");
    EXPECT_EQ(p.field, "text");
    ScriptStep ps = only("print-static MainGameController totalMoneyMade");
    EXPECT_EQ(ps.kind, Kind::PrintStatic);
    EXPECT_EQ(ps.component, "MainGameController");
    EXPECT_EQ(ps.field, "totalMoneyMade");
    ScriptStep pset = only("print-setting float Level-3");
    EXPECT_EQ(pset.kind, Kind::PrintSetting);
    EXPECT_EQ(pset.type, app::SettingType::Float);
    EXPECT_EQ(pset.name, "Level-3");

    ScriptStep pos = only("print \"Main Camera\" position");
    EXPECT_EQ(pos.kind, Kind::Print);
    EXPECT_EQ(pos.object, "Main Camera");
    EXPECT_EQ(pos.property, app::ObjectProperty::Position);
    EXPECT_EQ(only("print Plate scale").property, app::ObjectProperty::Scale);
    EXPECT_EQ(only("print Plate rotation").property, app::ObjectProperty::Rotation);
    EXPECT_EQ(only("print Plate tag").property, app::ObjectProperty::Tag);
    EXPECT_EQ(only("print Plate active").property, app::ObjectProperty::Active);
    // The component form leaves the property at None, which tells the two forms apart once they
    // are parsed.
    EXPECT_EQ(p.property, app::ObjectProperty::None);
}

TEST(Script, ReportsAndAbsenceChecks) {
    ScriptStep r = only("report OnVideoAdReward \"1\"");
    EXPECT_EQ(r.kind, Kind::Report);
    EXPECT_EQ(r.name, "OnVideoAdReward");
    EXPECT_EQ(r.argument, "1");
    // The text must be given but may be empty; leaving it out is an error in the table below.
    EXPECT_EQ(only("report AdStatusListen \"\"").argument, "");
    ScriptStep a = only("absent \"Customer(Clone)\"");
    EXPECT_EQ(a.kind, Kind::Absent);
    EXPECT_EQ(a.object, "Customer(Clone)");
}

// Messages are compared whole, so a new step, key or report name in the parser's lists has to be
// added here too.
TEST(Script, EveryBadLineIsNamedByFileAndLine) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Several cases sit on a limit. 2147483648 is one more than a 32-bit int holds, 1e39 is beyond
    // the largest float (about 3.4e38), and 2e17 is a readable number but over the 1000000 seconds
    // allowed. The case with wait on its third line shows that blank lines count. "print Plate
    // Renderer" has two words after print, so Renderer is taken for a property.
    const Case cases[] = {
        {"jump 3", "play.txt:1: unknown step 'jump' (wait, frames, press, move, release, tap, touch, key, set, report, print, "
                   "print-static, print-setting, absent)"},
        {"frames 1\n\nwait", "play.txt:3: expected \"wait SECONDS\""},
        {"wait soon", "play.txt:1: expected seconds from 0 to 1000000, got 'soon'"},
        {"wait -1", "play.txt:1: expected seconds from 0 to 1000000, got '-1'"},
        {"wait 2e17", "play.txt:1: expected seconds from 0 to 1000000, got '2e17'"},
        {"report OnVideoAdReward", "play.txt:1: expected \"report AdStatusListen|OnVideoAdReward|LoginData TEXT\""},
        {"report OnPurchase 1", "play.txt:1: unknown platform report 'OnPurchase' (AdStatusListen, OnVideoAdReward or LoginData)"},
        {"absent", "play.txt:1: expected \"absent OBJECT\""},
        {"absent \"\"", "play.txt:1: the object name is empty"},
        {"frames 2.5", "play.txt:1: expected a whole number of frames (0 or more), got '2.5'"},
        {"tap", "play.txt:1: expected \"tap TARGET\""},
        {"tap A B", "play.txt:1: expected \"tap TARGET\""},
        {"release now", "play.txt:1: expected \"release\""},
        {"press screen:10", "play.txt:1: expected X,Y numbers in 'screen:10' (like screen:640,360)"},
        {"press world:a,b", "play.txt:1: expected X,Y numbers in 'world:a,b' (like screen:640,360)"},
        {"press \"Main Camera", "play.txt:1: a quote is not closed"},
        {"press \"A\"B", "play.txt:1: a closing quote must be followed by a space"},
        {"press \"\"", "play.txt:1: the object name is empty"},
        {"touch Plate", "play.txt:1: expected \"touch began|moved|stationary|ended TARGET\""},
        {"touch lifted Plate", "play.txt:1: unknown touch phase 'lifted' (began, moved, stationary or ended)"},
        {"key Space", "play.txt:1: unknown key 'Space' (P, R or Escape)"},
        {"key escape", "play.txt:1: unknown key 'escape' (P, R or Escape)"},
        {"set int PlayerMoney", "play.txt:1: expected \"set int|float|string KEY VALUE\""},
        {"set bool x 1", "play.txt:1: unknown setting type 'bool' (int, float or string)"},
        {"set int x 2147483648", "play.txt:1: expected a 32-bit whole number, got '2147483648'"},
        {"set int x 1.5", "play.txt:1: expected a 32-bit whole number, got '1.5'"},
        {"set float x 1e39", "play.txt:1: expected a number, got '1e39'"},
        {"set float x inf", "play.txt:1: expected a number, got 'inf'"},
        {"print Plate Renderer", "play.txt:1: unknown object property 'Renderer' (position, scale, rotation, tag or active; or "
                                 "print OBJECT COMPONENT FIELD)"},
        {"print Plate", "play.txt:1: expected \"print OBJECT COMPONENT FIELD\" or \"print OBJECT PROPERTY\""},
        {"print-static Candy", "play.txt:1: expected \"print-static COMPONENT FIELD\""},
        {"print-setting PlayerMoney", "play.txt:1: expected \"print-setting int|float|string KEY\""},
        {"print-setting long PlayerMoney", "play.txt:1: unknown setting type 'long' (int, float or string)"},
    };
    for (auto& c : cases) EXPECT_EQ(errorOf(c.text), c.error) << c.text;
}

TEST(Script, AnUnreadableFileIsAScriptError) {
    try {
        app::loadScript("/no/such/play.txt");
        // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL() << "accepted";
    } catch (const ScriptError& e) {
        // what() is a C string; STREQ compares the characters, where EXPECT_EQ would compare
        // pointers.
        EXPECT_STREQ(e.what(), "/no/such/play.txt: cannot read the script file");
    }
}

// Whatever the path names, reading it ends in a ScriptError "FILE: what is wrong", never in an
// abort (a folder used to throw std::ios_base::failure, /dev/zero to run out of memory).
TEST(Script, EveryFileThatIsNotAReadableScriptIsNamedWithWhatIsWrong) {
    testkit::TempFolder dir;
    // One byte over the limit, the 1048577 in the message expected below. As the content is one
    // long comment, the size is all that is wrong with it.
    std::string big = dir.write("big.txt", std::string(host::kScriptFileLimit + 1, '#'));
    // The length is given because the text holds a zero byte, where the string would otherwise
    // end: 9 characters up to the line break, then the two bytes after it, make 11.
    std::string binary = dir.write("binary.txt", std::string("frames 1\n\0\x01", 11));
    std::string fifo = dir.path("fifo");
    // Nothing ever writes to this pipe, and a plain open for reading would wait for a writer, so
    // the loader has to tell what it is before that.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path, error;
    };
    // The first four are turned down for what they are or how big they are. The last is an
    // ordinary file of allowed size, turned down for its content, hence the different wording.
    const Case cases[] = {
        {dir.path(), dir.path() + ": cannot read the script file: is a folder, not a file"},
        {"/dev/zero", "/dev/zero: cannot read the script file: is a device, not a file"},
        {fifo, fifo + ": cannot read the script file: is a pipe, not a file"},
        {big, big + ": cannot read the script file: is 1048577 bytes, more than the limit of 1 MB"},
        {binary, binary + ": not a text file (it holds a zero byte)"},
    };
    for (auto& c : cases) {
        try {
            app::loadScript(c.path);
            // ADD_FAILURE records the failure and carries on, so the remaining paths are still
            // tried.
            ADD_FAILURE() << "accepted " << c.path;
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}
