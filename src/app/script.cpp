#include "app/script.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "app/numbers.h"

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
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            for (++i;; ++i) {
                if (i >= line.size()) throw LineError("a quote is not closed");
                if (line[i] == '"') break;
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) ++i;
                word += line[i];
            }
            ++i;
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                throw LineError("a closing quote must be followed by a space");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        out.push_back(std::move(word));
    }
    return out;
}

void expectCount(const std::vector<std::string>& w, std::size_t n, const char* form) {
    if (w.size() != n) throw LineError(std::string("expected \"") + form + "\"");
}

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

SettingType typeOf(const std::string& text) {
    if (text == "int") return SettingType::Int;
    if (text == "float") return SettingType::Float;
    if (text == "string") return SettingType::String;
    throw LineError("unknown setting type '" + text + "' (int, float or string)");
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

void setValue(ScriptStep& s, const std::string& text) {
    switch (s.type) {
        case SettingType::Int: {
            auto n = wholeNumber(text);
            if (!n || *n < std::numeric_limits<std::int32_t>::min() || *n > std::numeric_limits<std::int32_t>::max())
                throw LineError("expected a 32-bit whole number, got '" + text + "'");
            s.intValue = std::int32_t(*n);
            break;
        }
        case SettingType::Float: {
            auto d = decimalNumber(text);
            if (!d || !std::isfinite(float(*d))) throw LineError("expected a number, got '" + text + "'");
            s.floatValue = float(*d);
            break;
        }
        case SettingType::String: s.stringValue = text; break;
    }
}

ScriptStep stepOf(const std::vector<std::string>& w) {
    using K = ScriptStep::Kind;
    ScriptStep s;
    const std::string& verb = w[0];
    if (verb == "wait") {
        expectCount(w, 2, "wait SECONDS");
        auto d = decimalNumber(w[1]);
        if (!d || *d < 0) throw LineError("expected seconds (0 or more), got '" + w[1] + "'");
        s.kind = K::Wait;
        s.seconds = *d;
    } else if (verb == "frames") {
        expectCount(w, 2, "frames N");
        auto n = wholeNumber(w[1]);
        if (!n || *n < 0 || *n > std::numeric_limits<int>::max())
            throw LineError("expected a whole number of frames (0 or more), got '" + w[1] + "'");
        s.kind = K::Frames;
        s.count = long(*n);
    } else if (verb == "press" || verb == "move" || verb == "tap") {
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
        s.type = typeOf(w[1]);
        s.name = w[2];
        setValue(s, w[3]);
    } else if (verb == "print") {
        expectCount(w, 4, "print OBJECT COMPONENT FIELD");
        s.kind = K::Print;
        s.object = w[1];
        s.component = w[2];
        s.field = w[3];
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
                        "' (wait, frames, press, move, release, tap, touch, key, set, print, print-static, print-setting)");
    }
    return s;
}

}  // namespace

Script parseScript(std::string_view text, const std::string& fileName) {
    Script script;
    script.file = fileName;
    int lineNumber = 0;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#') continue;
        try {
            ScriptStep step = stepOf(words(line));
            step.line = lineNumber;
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
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(path + ": cannot read the script file");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parseScript(text, path);
}

}  // namespace app
