/*
 * Reads the player's choices from the settings store, steps them and passes them on. A step reads
 * the current choice, stores the one after it and calls apply(), which sets the calm-motion flag,
 * both volumes and the language. Input mode and game speed take another way into a running level:
 * stepPlayChoice() copies them into the shared levelState after the step.
 */
#include "common/player_preferences.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "common/scene_names.h"
#include "common/settings_keys.h"
#include "common/text_keys.h"

namespace player_preferences {

// Values between the steps go down to the next one: 80 gives 50, 30 gives 0, and 0 wraps to full
// volume.
int nextVolume(int percent) {
    if (percent > 50) return 50;
    if (percent > 0) return 0;
    return kFullVolume;
}

namespace {
// A stored value out of range (an older build, a hand-edited store) reads as the nearest volume.
int storedPercent(host::World& world, std::string_view key) {
    return std::clamp(world.settings().getInt(key, kFullVolume), 0, kFullVolume);
}
}  // namespace

int musicPercent(host::World& world) { return storedPercent(world, settings_keys::MusicVolume); }
int soundPercent(host::World& world) { return storedPercent(world, settings_keys::SoundVolume); }

std::string language(host::World& world) {
    if (world.settings().hasKey(settings_keys::Language)) return world.settings().getString(settings_keys::Language);
    return world.strings().language();
}

namespace {
// The order is the order of taps. The names are both the stored values and the endings of the
// "input." text keys, so renaming one affects saved choices and button labels alike.
constexpr std::array<std::pair<std::string_view, InputMode>, 3> kInputModes = {
    {{"both", InputMode::Both}, {"drag", InputMode::Drag}, {"taps", InputMode::Taps}}};
// Also in tap order; the first entry doubles as the default for an absent or unknown speed.
constexpr std::array<int, 3> kSpeeds = {100, 75, 50};

void warnJunk(std::string_view key, const std::string& value, std::string_view fallback) {
    host::log::warning("settings: " + std::string(key) + " holds " + value + ", which is none of the choices; " +
                       std::string(fallback) + " is used");
}
}  // namespace

// An unknown value is reported but not overwritten, so the warning comes again on each read until
// a tap stores a valid choice. The speed and motion readers work the same way.
InputMode inputMode(host::World& world) {
    if (!world.settings().hasKey(settings_keys::InputMode)) return InputMode::Both;
    const std::string stored = world.settings().getString(settings_keys::InputMode);
    for (const auto& [name, mode] : kInputModes)
        if (stored == name) return mode;
    warnJunk(settings_keys::InputMode, "\"" + stored + "\"", "both");
    return InputMode::Both;
}

int gameSpeedPercent(host::World& world) {
    if (!world.settings().hasKey(settings_keys::GameSpeed)) return kSpeeds[0];
    const int stored = world.settings().getInt(settings_keys::GameSpeed, kSpeeds[0]);
    if (std::find(kSpeeds.begin(), kSpeeds.end(), stored) != kSpeeds.end()) return stored;
    warnJunk(settings_keys::GameSpeed, std::to_string(stored), "100");
    return kSpeeds[0];
}

float worldSpeed(host::World& world) { return float(gameSpeedPercent(world)) / 100.0f; }

bool reduceMotion(host::World& world) {
    const int stored = world.settings().getInt(settings_keys::ReduceMotion, 0);
    if (stored == 0 || stored == 1) return stored == 1;
    warnJunk(settings_keys::ReduceMotion, std::to_string(stored), "0");
    return false;
}

void nextInputMode(host::World& world) {
    const InputMode now = inputMode(world);
    std::size_t i = 0;
    while (kInputModes[i].second != now) ++i;
    // The remainder wraps the last entry to the first: from taps, (2 + 1) % 3 is 0, which is both.
    world.settings().setString(settings_keys::InputMode, std::string(kInputModes[(i + 1) % kInputModes.size()].first));
    apply(world);
}

void nextGameSpeed(host::World& world) {
    const int now = gameSpeedPercent(world);
    // The speed is always found, because gameSpeedPercent() returns only entries of kSpeeds. A
    // stored 60 reads as 100, so the next tap stores 75.
    std::size_t i = std::size_t(std::find(kSpeeds.begin(), kSpeeds.end(), now) - kSpeeds.begin());
    world.settings().setInt(settings_keys::GameSpeed, kSpeeds[(i + 1) % kSpeeds.size()]);
    apply(world);
}

void toggleReduceMotion(host::World& world) {
    world.settings().setInt(settings_keys::ReduceMotion, reduceMotion(world) ? 0 : 1);
    apply(world);
}

std::string inputLabel(host::World& world) {
    const InputMode now = inputMode(world);
    for (const auto& [name, mode] : kInputModes)
        if (mode == now) return world.strings().text(text_keys::inputMode, {world.strings().text("input." + std::string(name))});
    return {};
}

std::string speedLabel(host::World& world) {
    return world.strings().text(text_keys::gameSpeed, {std::to_string(gameSpeedPercent(world))});
}

std::string motionLabel(host::World& world) {
    return world.strings().text(reduceMotion(world) ? text_keys::motionCalm : text_keys::motionFull);
}

bool stepPlayChoice(host::World& world, const std::string& button) {
    if (button == names::inputBtn)
        nextInputMode(world);
    else if (button == names::speedBtn)
        nextGameSpeed(world);
    else if (button == names::motionBtn)
        toggleReduceMotion(world);
    else
        return false;
    // apply() does not touch levelState, so the level gets its copies here. Both are read again
    // whichever button was tapped; the one that did not change keeps its stored choice.
    levelState.inputMode = inputMode(world);
    levelState.worldSpeed = worldSpeed(world);
    return true;
}

void apply(host::World& world) {
    calmMotion = reduceMotion(world);
    // The cast keeps the division fractional: 50 becomes 0.5, where whole numbers would give 0.
    world.audio().setMusicVolume(float(musicPercent(world)) / kFullVolume);
    world.audio().setSoundVolume(float(soundPercent(world)) / kFullVolume);
    // With no stored language, the string table keeps the one it has. The comparison below spares
    // a language change when only a volume or play choice was stepped.
    if (world.settings().hasKey(settings_keys::Language)) {
        std::string stored = world.settings().getString(settings_keys::Language);
        if (stored != world.strings().language()) world.setLanguage(stored);
    }
}

void nextMusicVolume(host::World& world) {
    world.settings().setInt(settings_keys::MusicVolume, nextVolume(musicPercent(world)));
    apply(world);
}

void nextSoundVolume(host::World& world) {
    world.settings().setInt(settings_keys::SoundVolume, nextVolume(soundPercent(world)));
    apply(world);
}

void nextLanguage(host::World& world) {
    const auto& languages = world.strings().languages();
    // An empty list would make the remainder below divide by zero and leave nothing to index.
    if (languages.empty()) return;
    auto at = std::find(languages.begin(), languages.end(), world.strings().language());
    // A current language missing from the list starts the round at the first entry; the last entry
    // wraps to it as well.
    std::size_t next = at == languages.end() ? 0 : std::size_t(at - languages.begin() + 1) % languages.size();
    world.settings().setString(settings_keys::Language, languages[next]);
    apply(world);
}

void showVolumeIcon(host::Renderer* face, const std::vector<host::TextureRef>& icons, int percent) {
    if (!face || icons.size() < 3) return;
    // Anything between silent and full shows the middle picture, so 30 looks the same as 50.
    face->material().mainTexture = icons[percent >= kFullVolume ? 0 : percent > 0 ? 1 : 2];
}

std::string musicLabel(host::World& world) {
    return world.strings().text(text_keys::musicVolume, {std::to_string(musicPercent(world))});
}

std::string soundLabel(host::World& world) {
    return world.strings().text(text_keys::soundVolume, {std::to_string(soundPercent(world))});
}

}  // namespace player_preferences
