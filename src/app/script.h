// Input scripts for the headless runner: one step a line, as a player (or a tester) would act.
//
//   # lines starting with # are comments; blank lines are skipped
//   wait 2.5                      real seconds of frames (2.5 / delta, rounded up)
//   frames 10
//   tap Button-01                 press in one frame, release in the next
//   press "Main Counter/Patty"    a name or Parent/Child path; quote names with spaces
//   move world:3.5,-1
//   release
//   touch began screen:640,360    the first touch, reported as mouse button 0 too
//   key Escape                    down in one frame, up in the next
//   set int PlayerMoney 500
//   report OnVideoAdReward "1"    a report from the platform, as the Java side posts it
//   print HUD/MoneyText TextMesh text
//   print HUD/MoneyText position  position, scale, rotation, tag or active
//   absent Customer(Clone)        a check: no active object has that name
//   print-static MainGameController totalMoneyMade
//   print-setting int PlayerMoney
//
// Parsing checks every line before anything runs; what a line names in the scene (objects,
// components, fields) is checked when the step runs.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/setting_write.h"
#include "host/input.h"
#include "host/math.h"

namespace app {

// "FILE:LINE: what is wrong".
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where a pointer step aims.
struct Target {
    enum class Kind { Object, Screen, World } kind = Kind::Object;
    std::string object;  // Kind::Object: a name, or a Parent/Child path
    host::Vec2 point;    // Kind::Screen: pixels from the bottom-left corner; Kind::World: x, y
};

// The longest `wait`: more would count frames past what a run can play.
constexpr double kMaxWaitSeconds = 1'000'000;

// What `print OBJECT PROPERTY` reads of the object itself.
enum class ObjectProperty { None, Position, Scale, Rotation, Tag, Active };

struct ScriptStep {
    enum class Kind { Wait, Frames, Press, Move, Release, Tap, Touch, Key, Set, Report, Print, PrintStatic, PrintSetting, Absent };
    Kind kind = Kind::Frames;
    int line = 0;
    std::string text;  // the line as written, for messages

    double seconds = 0;                             // Wait
    long count = 0;                                 // Frames
    Target target;                                  // Press, Move, Tap, Touch
    host::TouchPhase phase = host::TouchPhase::Began;  // Touch
    host::Key key = host::Key::P;                   // Key
    SettingWrite setting;                           // Set
    SettingType type = SettingType::Int;            // PrintSetting
    std::string name;                               // PrintSetting: the key; Report: the method
    std::string argument;                           // Report
    std::string object, component, field;           // Print (object too), PrintStatic; Absent: object
    ObjectProperty property = ObjectProperty::None; // Print OBJECT PROPERTY
};

struct Script {
    std::string file;
    std::vector<ScriptStep> steps;

    // "FILE:LINE: what", for a problem found while a step runs.
    std::string where(const ScriptStep& step, const std::string& what) const {
        return file + ":" + std::to_string(step.line) + ": " + what;
    }
};

// The platform reports a `report` step may post, as the Java side names them.
const std::vector<std::string>& platformReports();

// Throws ScriptError naming the file and line of the first bad line (and nothing else, whatever
// the text).
Script parseScript(std::string_view text, const std::string& fileName);
// Reads and parses a script file; an unreadable file (missing, a folder, a device, larger than
// host::kScriptFileLimit, not text) is a ScriptError "FILE: what is wrong" too.
Script loadScript(const std::string& path);

}  // namespace app
