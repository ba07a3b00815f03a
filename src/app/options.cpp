/*
 * Turns the command line into an AppOptions, and reports what it refuses as an OptionsError whose
 * text names the option at fault. One loop takes the arguments from left to right, storing simple
 * values directly and passing the compound ones (a picture, a setting, a size) to helpers. It also
 * gathers the names of the options given, because a stored value alone cannot tell a typed default
 * from an option left out. Rules about combinations run only after the loop, so the order in which
 * options were typed does not matter to them.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <optional>

#include "app/numbers.h"

#ifndef STACKSERVE_CONTENT_DIR
// Has to be a string literal, since the usage text joins it to its neighbours by literal
// concatenation; a variable or a function call would not compile there.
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
           "  --delta SECONDS         real time per frame, 0.0001 to 10 (headless, default 0.02)\n"
           "  --picture FRAME:PATH    write a PNG of the scene after that frame (headless, repeatable)\n"
           "  --set TYPE KEY VALUE    write a setting (TYPE int, float or string) before the scene\n"
           "                          loads (headless, repeatable)\n"
           "  --size WxH              the screen in pixels (headless, default 1280x720); in a window\n"
           "                          its size (default: as the player left it, at first the\n"
           "                          largest 16:9 that fits 85% of the display)\n"
           "  --record FILE           record the run, to play it again with --replay (headless)\n"
           "  --no-record             keep no recording of this game (the window records each one)\n"
           "  --replay FILE           play a recording: its scene, seed, settings, frame times and\n"
           "                          input, checking the log line for line (headless)\n"
           "  --replay-until FRAME    stop the replay after that frame (headless)\n"
           "  --force                 replay a recording of another game version or content\n"
           "  --rerecord              after a deliberate change of the rules: write what the replay\n"
           "                          logged and saved into the recording (its input stays)\n"
           "  --help                  show this text\n";
}

namespace {

// Splits at the first colon, so the path may hold more of them: "120:C:/a.png" gives frame 120 and
// path "C:/a.png". Text with no colon leaves the frame unset and is refused before the colon's
// position is used. An empty frame number (":a.png") or an empty path ("120:") is refused too.
PictureRequest pictureOf(const std::string& text) {
    auto colon = text.find(':');
    auto frame = colon == std::string::npos ? std::nullopt : wholeNumber(text.substr(0, colon));
    if (!frame || *frame < 0 || *frame > std::numeric_limits<int>::max() || colon + 1 == text.size())
        throw OptionsError("--picture: expected FRAME:PATH with a frame number of 0 or more (like 120:menu.png), got '" +
                           text + "'");
    // The check against int's maximum above also keeps this cast exact where long has only 32
    // bits.
    return {long(*frame), text.substr(colon + 1)};
}

// Takes three values for one option. Each is read in its own statement because the reads must
// happen in the order type, key, value; as arguments of a single call their order would be
// unspecified.
SettingWrite settingOf(ArgReader& in) {
    std::string type = in.value("--set");
    std::string key = in.value("--set");
    std::string value = in.value("--set");
    try {
        return settingWriteOf(type, key, value);
    } catch (const SettingWriteError& e) {
        // Rethrown as OptionsError, the type the caller of parseOptions catches, with the type and
        // key in front so that one of several --set options can be told from the others.
        throw OptionsError(std::string("--set ") + type + " " + key + ": " + e.what());
    }
}

// "WxH", each side 1 to 8192 pixels.
void sizeOf(const std::string& text, AppOptions& o) {
    // Only the first x separates the sides: "1024x768x2" leaves "768x2" for the height, which is
    // not a whole number, so it is refused.
    auto x = text.find('x');
    auto w = x == std::string::npos ? std::nullopt : wholeNumber(text.substr(0, x));
    auto h = x == std::string::npos ? std::nullopt : wholeNumber(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > 8192 || *h > 8192)
        throw OptionsError("--size: expected WIDTHxHEIGHT in pixels, 1 to 8192 each (like 1024x768), got '" + text + "'");
    // The options are changed only once both sides have passed, and the range check makes the
    // casts to int exact. The flag tells a size the player asked for from the default one, even
    // when the numbers are equal.
    o.sizeGiven = true;
    o.screenWidth = int(*w);
    o.screenHeight = int(*h);
}

// A replay runs what the recording says: options that would say otherwise are refused.
void checkReplay(const AppOptions& o, const std::vector<std::string>& seen) {
    // Looks at what was typed rather than at the values, so "--seed 1" counts as given although 1
    // is the default.
    auto given = [&](const char* option) { return std::find(seen.begin(), seen.end(), option) != seen.end(); };
    if (o.replayFile.empty()) {
        for (const char* option : {"--replay-until", "--force", "--rerecord"})
            if (given(option)) throw OptionsError(std::string(option) + " needs --replay");
        return;
    }
    // Options missing from this list, such as --picture, --content and --data-dir, may still
    // accompany a replay.
    for (const char* option : {"--scene", "--scene-file", "--seed", "--frames", "--script", "--delta", "--set", "--size",
                               "--record"})
        if (given(option))
            throw OptionsError(std::string(option) + " cannot be used with --replay: the recording says what it played");
    if (o.rerecord && o.replayUntil) throw OptionsError("--rerecord writes the whole recording: leave out --replay-until");
}

// Options that only mean something without a window.
void checkHeadlessOnly(const AppOptions& o, const std::vector<std::string>& seen) {
    if (o.headless) return;
    // --size is left out because a window uses it as well.
    for (const char* option : {"--scene-file", "--frames", "--script", "--delta", "--picture", "--set", "--record",
                               "--replay", "--replay-until", "--force", "--rerecord"})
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
        // Noted as typed and before its value is read; the checks after the loop compare these
        // exact spellings.
        seen.push_back(option);
        if (option == "--headless") {
            in.noValue(option);
            o.headless = true;
        } else if (option == "--help" || option == "-h") {
            in.noValue(option);
            o.help = true;
        } else if (option == "--scene") {
            o.sceneName = in.nonEmptyValue(option);
            o.sceneNameGiven = true;
        } else if (option == "--scene-file") {
            o.sceneFile = in.nonEmptyValue(option);
        } else if (option == "--content") {
            o.contentDir = in.nonEmptyValue(option);
        } else if (option == "--seed") {
            o.seed = seedOption(option, in.value(option));
        } else if (option == "--data-dir") {
            o.dataDir = in.nonEmptyValue(option);
        } else if (option == "--app-version") {
            o.appVersion = in.nonEmptyValue(option);
        } else if (option == "--frames") {
            o.frames = long(wholeOption(option, in.value(option), 0, std::numeric_limits<int>::max()));
        } else if (option == "--script") {
            o.scriptFile = in.nonEmptyValue(option);
        } else if (option == "--delta") {
            o.delta = deltaOption(in.value(option));
        } else if (option == "--picture") {
            // Pictures and settings add up when repeated and keep their order; for the other
            // options that take a value, the last one given replaces the earlier.
            o.pictures.push_back(pictureOf(in.value(option)));
        } else if (option == "--set") {
            o.settings.push_back(settingOf(in));
        } else if (option == "--size") {
            sizeOf(in.value(option), o);
        } else if (option == "--record") {
            o.recordFile = in.nonEmptyValue(option);
        } else if (option == "--no-record") {
            in.noValue(option);
            o.noRecord = true;
        } else if (option == "--replay") {
            o.replayFile = in.nonEmptyValue(option);
        } else if (option == "--replay-until") {
            o.replayUntil = long(wholeOption(option, in.value(option), 0, std::numeric_limits<int>::max()));
        } else if (option == "--force") {
            in.noValue(option);
            o.force = true;
        } else if (option == "--rerecord") {
            in.noValue(option);
            o.rerecord = true;
        } else {
            throw OptionsError("unknown option " + option + " (see --help)");
        }
    }
    // Help skips the combination and folder checks, so it works even with no content folder. A bad
    // option elsewhere on the line has already thrown by now.
    if (o.help) return o;
    // Runs before the replay rules, so a lone --force is first told that it needs --headless.
    checkHeadlessOnly(o, seen);
    checkReplay(o, seen);
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined counts as no folder instead of
    // throwing a filesystem_error.
    if (!fs::is_directory(o.contentDir, ec)) throw OptionsError("--content: no such folder " + o.contentDir);
    // Waits until here because --picture may come before --frames. With --frames 100, a picture at
    // 100 is accepted and one at 101 refused; without --frames there is no limit to check.
    if (o.frames)
        for (auto& p : o.pictures)
            if (p.frame > *o.frames)
                throw OptionsError("--picture " + std::to_string(p.frame) + ":" + p.path + " comes after the last frame (--frames " +
                                   std::to_string(*o.frames) + ")");
    return o;
}

}  // namespace app
