#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <optional>

#include "app/numbers.h"

#ifndef STACKSERVE_CONTENT_DIR
#define STACKSERVE_CONTENT_DIR "content"
#endif

namespace app {
namespace fs = std::filesystem;

std::string defaultContentDir() { return STACKSERVE_CONTENT_DIR; }

std::string usage() {
    return "usage: stackserve [options]\n"
           "  opens the game in a window; with --headless, plays a scene with no window\n"
           "\n"
           "  --headless              run without a window (scripted input, fixed frame time)\n"
           "  --scene NAME            the scene to open (default Menu): content/scenes/NAME.json\n"
           "  --scene-file PATH       open this scene file instead (headless)\n"
           "  --content DIR           the content folder (default " STACKSERVE_CONTENT_DIR ")\n"
           "  --seed N                seed of the random numbers (default 1)\n"
           "  --data-dir DIR          where the settings store lives (default: $STACKSERVE_DATA_DIR,\n"
           "                          $XDG_DATA_HOME/stackserve or ~/.local/share/stackserve)\n"
           "  --app-version V         the version the game reports (default: the build's)\n"
           "  --frames N              run N frames (headless)\n"
           "  --script FILE           input steps to play (headless; see docs/runner.md)\n"
           "  --delta SECONDS         real time per frame (headless, default 0.02)\n"
           "  --picture FRAME:PATH    write a PNG of the scene after that frame (headless, repeatable)\n"
           "  --help                  show this text\n";
}

namespace {

// The arguments, one at a time, with "--name=value" split into name and value.
class ArgReader {
public:
    explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}
    bool done() const { return next_ >= args_.size() && !pending_; }

    std::string name() {
        std::string arg = args_[next_++];
        pending_.reset();
        if (arg.starts_with("--")) {
            if (auto eq = arg.find('='); eq != std::string::npos) {
                pending_ = arg.substr(eq + 1);
                arg.resize(eq);
            }
        }
        return arg;
    }
    std::string value(const std::string& option) {
        if (pending_) {
            std::string v = *pending_;
            pending_.reset();
            return v;
        }
        if (next_ >= args_.size()) throw OptionsError(option + " needs a value");
        return args_[next_++];
    }
    // A flag must not come with "=value".
    void noValue(const std::string& option) {
        if (pending_) throw OptionsError(option + " takes no value");
    }

private:
    const std::vector<std::string>& args_;
    std::size_t next_ = 0;
    std::optional<std::string> pending_;
};

long long whole(const std::string& option, const std::string& text, long long min, long long max) {
    auto n = wholeNumber(text);
    if (!n || *n < min || *n > max)
        throw OptionsError(option + ": expected a whole number from " + std::to_string(min) + " to " +
                           std::to_string(max) + ", got '" + text + "'");
    return *n;
}

std::uint64_t seedOf(const std::string& text) {
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw OptionsError("--seed: expected a whole number from 0 to 18446744073709551615, got '" + text + "'");
    return v;
}

PictureRequest pictureOf(const std::string& text) {
    auto colon = text.find(':');
    auto frame = colon == std::string::npos ? std::nullopt : wholeNumber(text.substr(0, colon));
    if (!frame || *frame < 0 || *frame > std::numeric_limits<int>::max() || colon + 1 == text.size())
        throw OptionsError("--picture: expected FRAME:PATH with a frame number of 0 or more (like 120:menu.png), got '" +
                           text + "'");
    return {long(*frame), text.substr(colon + 1)};
}

std::string nonEmpty(const std::string& option, std::string v) {
    if (v.empty()) throw OptionsError(option + " needs a value");
    return v;
}

// Options that only mean something without a window.
void checkHeadlessOnly(const AppOptions& o, const std::vector<std::string>& seen) {
    if (o.headless) return;
    for (const char* option : {"--scene-file", "--frames", "--script", "--delta", "--picture"})
        if (std::find(seen.begin(), seen.end(), option) != seen.end())
            throw OptionsError(std::string(option) + " needs --headless");
}

}  // namespace

AppOptions parseOptions(const std::vector<std::string>& args) {
    AppOptions o;
    o.contentDir = defaultContentDir();
    std::vector<std::string> seen;
    ArgReader in(args);
    while (!in.done()) {
        std::string option = in.name();
        seen.push_back(option);
        if (option == "--headless") {
            in.noValue(option);
            o.headless = true;
        } else if (option == "--help" || option == "-h") {
            in.noValue(option);
            o.help = true;
        } else if (option == "--scene") {
            o.sceneName = nonEmpty(option, in.value(option));
            o.sceneNameGiven = true;
        } else if (option == "--scene-file") {
            o.sceneFile = nonEmpty(option, in.value(option));
        } else if (option == "--content") {
            o.contentDir = nonEmpty(option, in.value(option));
        } else if (option == "--seed") {
            o.seed = seedOf(in.value(option));
        } else if (option == "--data-dir") {
            o.dataDir = nonEmpty(option, in.value(option));
        } else if (option == "--app-version") {
            o.appVersion = nonEmpty(option, in.value(option));
        } else if (option == "--frames") {
            o.frames = long(whole(option, in.value(option), 0, std::numeric_limits<int>::max()));
        } else if (option == "--script") {
            o.scriptFile = nonEmpty(option, in.value(option));
        } else if (option == "--delta") {
            std::string text = in.value(option);
            auto d = decimalNumber(text);
            if (!d || *d <= 0 || *d > 10)
                throw OptionsError("--delta: expected seconds above 0 and at most 10, got '" + text + "'");
            o.delta = *d;
        } else if (option == "--picture") {
            o.pictures.push_back(pictureOf(in.value(option)));
        } else if (option.starts_with("-")) {
            throw OptionsError("unknown option " + option + " (see --help)");
        } else {
            throw OptionsError("unexpected argument '" + option + "' (options start with --; see --help)");
        }
    }
    if (o.help) return o;
    checkHeadlessOnly(o, seen);
    std::error_code ec;
    if (!fs::is_directory(o.contentDir, ec)) throw OptionsError("--content: no such folder " + o.contentDir);
    if (o.frames)
        for (auto& p : o.pictures)
            if (p.frame > *o.frames)
                throw OptionsError("--picture " + std::to_string(p.frame) + ":" + p.path + " comes after the last frame (--frames " +
                                   std::to_string(*o.frames) + ")");
    return o;
}

}  // namespace app
