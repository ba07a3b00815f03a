#include "common/player_preferences.h"

#include <algorithm>

#include "common/settings_keys.h"
#include "common/text_keys.h"

namespace player_preferences {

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

void apply(host::World& world) {
    world.audio().setMusicVolume(float(musicPercent(world)) / kFullVolume);
    world.audio().setSoundVolume(float(soundPercent(world)) / kFullVolume);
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
    if (languages.empty()) return;
    auto at = std::find(languages.begin(), languages.end(), world.strings().language());
    std::size_t next = at == languages.end() ? 0 : std::size_t(at - languages.begin() + 1) % languages.size();
    world.settings().setString(settings_keys::Language, languages[next]);
    apply(world);
}

std::string musicLabel(host::World& world) {
    return world.strings().text(text_keys::musicVolume, {std::to_string(musicPercent(world))});
}

std::string soundLabel(host::World& world) {
    return world.strings().text(text_keys::soundVolume, {std::to_string(soundPercent(world))});
}

}  // namespace player_preferences
