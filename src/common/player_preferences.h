// The player's own choices that every screen honours: the music volume, the sound volume and
// the language. They live in the settings store; apply() hands them to the engine (the mixer and
// the string table), and the menu and pause buttons change them one step per tap.
#pragma once

#include <string>

#include "host/host.h"

namespace player_preferences {

// Volumes are whole percents; a tap goes 100 -> 50 -> 0 -> 100.
inline constexpr int kFullVolume = 100;
int nextVolume(int percent);

int musicPercent(host::World& world);
int soundPercent(host::World& world);
// The stored language, or the one the engine picked from the system when none is stored.
std::string language(host::World& world);

// Stored choices into the engine; called as the menu and the level open.
void apply(host::World& world);

// One step of the button, stored and applied at once.
void nextMusicVolume(host::World& world);
void nextSoundVolume(host::World& world);
void nextLanguage(host::World& world);  // the table's languages in turn

// "Music 50%", "音效 100%": the buttons' labels in the current language.
std::string musicLabel(host::World& world);
std::string soundLabel(host::World& world);

}  // namespace player_preferences
