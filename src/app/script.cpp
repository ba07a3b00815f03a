/*
 * Turns the text of a script into a list of steps without carrying any of them out. loadScript()
 * reads the file and hands it to parseScript(), which goes through it line by line; words() splits
 * a line, and stepOf() chooses the kind of step by the first word and converts the rest. The
 * helpers report trouble as LineError, which parseScript() turns into a ScriptError with the
 * place, so parsing ends at the first bad line and no partial script is returned.
 */
#include "app/script.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "app/numbers.h"
#include "host/file_read.h"

namespace app {
namespace {

// A problem with one line; parseScript adds the file and line number.
struct LineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Splits a line into words; "double quotes" keep spaces, with \" and \\ inside them.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        // A carriage return counts as a space, so files with Windows line endings parse the same.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string word;
        // A quote is special only at the start of a word: "Big Box" in quotes is one word, while a
        // quote in the middle of an unquoted word is kept as a character.
        if (line[i] == '"') {
            for (++i;; ++i) {
                // Tested before line[i] is read, so a line that ends inside quotes is reported
                // instead of being read past its end.
                if (i >= line.size()) throw LineError("a quote is not closed");
                if (line[i] == '"') break;
                // The backslash is dropped only before a quote or another backslash. In front of
                // any other character, as in \n, both characters stay in the word.
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) ++i;
                word += line[i];
            }
            ++i;
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                throw LineError("a closing quote must be followed by a space");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        // A pair of quotes with nothing between them adds an empty word, so code that needs a name
        // has to check for that itself.
        out.push_back(std::move(word));
    }
    return out;
}

// The count includes the verb, so "wait SECONDS" is checked with n = 2.
void expectCount(const std::vector<std::string>& w, std::size_t n, const char* form) {
    if (w.size() != n) throw LineError(std::string("expected \"") + form + "\"");
}

// Splits at the first comma: 640,360 gives x = 640 and y = 360. Without a comma both numbers stay
// empty and the same error is thrown; `whole` serves only for that message.
host::Vec2 pointOf(std::string_view text, const std::string& whole) {
    auto comma = text.find(',');
    std::optional<double> x, y;
    if (comma != std::string_view::npos) {
        x = decimalNumber(text.substr(0, comma));
        y = decimalNumber(text.substr(comma + 1));
    }
    if (!x || !y) throw LineError("expected X,Y numbers in '" + whole + "' (like screen:640,360)");
    return {float(*x), float(*y)};
}

// The prefixes are matched first, so an object whose name begins with "screen:" or "world:" cannot
// be named as a target. For an object, kind keeps its default.
Target targetOf(const std::string& text) {
    Target t;
    if (text.starts_with("screen:")) {
        t.kind = Target::Kind::Screen;
        t.point = pointOf(std::string_view(text).substr(7), text);
    } else if (text.starts_with("world:")) {
        t.kind = Target::Kind::World;
        t.point = pointOf(std::string_view(text).substr(6), text);
    } else {
        if (text.empty()) throw LineError("the object name is empty");
        t.object = text;
    }
    return t;
}

// Rethrown as LineError because that is the only type parseScript() catches to add the file and
// line.
SettingType typeOf(const std::string& text) {
    try {
        return settingTypeOf(text);
    } catch (const SettingWriteError& e) {
        throw LineError(e.what());
    }
}

ObjectProperty propertyOf(const std::string& text) {
    if (text == "position") return ObjectProperty::Position;
    if (text == "scale") return ObjectProperty::Scale;
    if (text == "rotation") return ObjectProperty::Rotation;
    if (text == "tag") return ObjectProperty::Tag;
    if (text == "active") return ObjectProperty::Active;
    throw LineError("unknown object property '" + text + "' (position, scale, rotation, tag or active; or print OBJECT COMPONENT FIELD)");
}

host::Key keyOf(const std::string& text) {
    if (text == "P") return host::Key::P;
    if (text == "R") return host::Key::R;
    if (text == "Escape") return host::Key::Escape;
    throw LineError("unknown key '" + text + "' (P, R or Escape)");
}

host::TouchPhase phaseOf(const std::string& text) {
    if (text == "began") return host::TouchPhase::Began;
    if (text == "moved") return host::TouchPhase::Moved;
    if (text == "stationary") return host::TouchPhase::Stationary;
    if (text == "ended") return host::TouchPhase::Ended;
    throw LineError("unknown touch phase '" + text + "' (began, moved, stationary or ended)");
}

// Needs at least one word, as w[0] is read unchecked; parseScript() ensures it by skipping blank
// lines first.
ScriptStep stepOf(const std::vector<std::string>& w) {
    using K = ScriptStep::Kind;
    ScriptStep s;
    const std::string& verb = w[0];
    if (verb == "wait") {
        expectCount(w, 2, "wait SECONDS");
        auto d = decimalNumber(w[1]);
        if (!d || *d < 0 || *d > kMaxWaitSeconds)
            throw LineError("expected seconds from 0 to " + std::to_string(long(kMaxWaitSeconds)) + ", got '" + w[1] + "'");
        s.kind = K::Wait;
        s.seconds = *d;
    } else if (verb == "frames") {
        expectCount(w, 2, "frames N");
        auto n = wholeNumber(w[1]);
        // The limit of int's maximum also keeps the conversion to long below exact where long has
        // only 32 bits.
        if (!n || *n < 0 || *n > std::numeric_limits<int>::max())
            throw LineError("expected a whole number of frames (0 or more), got '" + w[1] + "'");
        s.kind = K::Frames;
        s.count = long(*n);
    } else if (verb == "press" || verb == "move" || verb == "tap") {
        // The temporary string lives until the call returns, so passing its c_str() is valid here.
        expectCount(w, 2, (verb + " TARGET").c_str());
        s.kind = verb == "press" ? K::Press : verb == "move" ? K::Move : K::Tap;
        s.target = targetOf(w[1]);
    } else if (verb == "release") {
        expectCount(w, 1, "release");
        s.kind = K::Release;
    } else if (verb == "touch") {
        expectCount(w, 3, "touch began|moved|stationary|ended TARGET");
        s.kind = K::Touch;
        s.phase = phaseOf(w[1]);
        s.target = targetOf(w[2]);
    } else if (verb == "key") {
        expectCount(w, 2, "key P|R|Escape");
        s.kind = K::Key;
        s.key = keyOf(w[1]);
    } else if (verb == "set") {
        expectCount(w, 4, "set int|float|string KEY VALUE");
        s.kind = K::Set;
        try {
            s.setting = settingWriteOf(w[1], w[2], w[3]);
        } catch (const SettingWriteError& e) {
            throw LineError(e.what());
        }
    } else if (verb == "report") {
        expectCount(w, 3, "report AdStatusListen|OnVideoAdReward|LoginData TEXT");
        // The accepted names come from platformReports(), but both messages here spell them out,
        // so a new name has to be added in all three places.
        const auto& known = platformReports();
        if (std::find(known.begin(), known.end(), w[1]) == known.end())
            throw LineError("unknown platform report '" + w[1] + "' (AdStatusListen, OnVideoAdReward or LoginData)");
        s.kind = K::Report;
        s.name = w[1];
        s.argument = w[2];
    } else if (verb == "print") {
        // Three words ask for an object property, four for a component's field. The quotes inside
        // the form close and reopen those expectCount() puts around it, so the message shows two
        // quoted forms.
        if (w.size() != 3) expectCount(w, 4, "print OBJECT COMPONENT FIELD\" or \"print OBJECT PROPERTY");
        s.kind = K::Print;
        s.object = w[1];
        if (w.size() == 3) {
            s.property = propertyOf(w[2]);
        } else {
            s.component = w[2];
            s.field = w[3];
        }
    } else if (verb == "absent") {
        expectCount(w, 2, "absent OBJECT");
        s.kind = K::Absent;
        s.object = w[1];
        if (s.object.empty()) throw LineError("the object name is empty");
    } else if (verb == "print-static") {
        expectCount(w, 3, "print-static COMPONENT FIELD");
        s.kind = K::PrintStatic;
        s.component = w[1];
        s.field = w[2];
    } else if (verb == "print-setting") {
        expectCount(w, 3, "print-setting int|float|string KEY");
        s.kind = K::PrintSetting;
        s.type = typeOf(w[1]);
        s.name = w[2];
    } else {
        throw LineError("unknown step '" + verb +
                        "' (wait, frames, press, move, release, tap, touch, key, set, report, print, print-static, print-setting, absent)");
    }
    return s;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& platformReports() {
    static const std::vector<std::string> names = {"AdStatusListen", "OnVideoAdReward", "LoginData"};
    return names;
}

Script parseScript(std::string_view text, const std::string& fileName) {
    Script script;
    script.file = fileName;
    int lineNumber = 0;
    while (!text.empty()) {
        auto end = text.find('\n');
        // For a last line without a newline, end is npos and substr takes all that is left. A
        // newline at the very end of the text does not add an empty line.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so the number matches the line in an
        // editor.
        ++lineNumber;
        auto first = line.find_first_not_of(" \t\r");
        // Only a # that comes first makes a comment; later in a line it is part of a word.
        if (first == std::string_view::npos || line[first] == '#') continue;
        try {
            ScriptStep step = stepOf(words(line));
            step.line = lineNumber;
            // Keeps the step as written but without the space around it: "  wait 2 \r" is kept as
            // "wait 2". A non-blank character is known to exist, so the second search cannot fail.
            std::string_view shown = line.substr(first);
            shown = shown.substr(0, shown.find_last_not_of(" \t\r") + 1);
            step.text = std::string(shown);
            script.steps.push_back(std::move(step));
        } catch (const LineError& e) {
            throw ScriptError(fileName + ":" + std::to_string(lineNumber) + ": " + e.what());
        }
    }
    return script;
}

Script loadScript(const std::string& path) {
    std::string text;
    try {
        // The read is limited to kScriptFileLimit. A missing file gets the short message, other
        // read errors add their own detail.
        text = host::readFileBounded(path, host::kScriptFileLimit);
    } catch (const host::FileReadError& e) {
        throw ScriptError(path + ": cannot read the script file" + (e.missing ? "" : std::string(": ") + e.what()));
    }
    if (text.find('\0') != std::string::npos) throw ScriptError(path + ": not a text file (it holds a zero byte)");
    return parseScript(text, path);
}

}  // namespace app
