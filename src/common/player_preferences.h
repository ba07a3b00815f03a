// The player's own choices that every screen honours: the music volume, the sound volume and
// the language, and how the level plays. They live in the settings store; apply() hands them to
// the engine (the mixer and the string table), and the settings panel's buttons change them one
// step per tap.
#pragma once

#include <string>
#include <vector>

#include "common/level_state.h"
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

// The button's picture at its volume: `icons` lists the pictures at 100 %, 50 % and 0 % (struck
// through), so the level reads without colour or text. Fewer pictures, or no face: left as it is.
void showVolumeIcon(host::Renderer* face, const std::vector<host::TextureRef>& icons, int percent);

// "Music 50%", "音效 100%": the buttons' labels in the current language.
std::string musicLabel(host::World& world);
std::string soundLabel(host::World& world);

// --- how the level plays: input, game speed, calmer motion ------------------------------------
// Each is one of a few choices; a stored value that is none of them (an older build, a
// hand-edited store) reads as the default, with a warning in the log naming the key and value.
InputMode inputMode(host::World& world);  // "drag", "taps" or "both"; both when absent
int gameSpeedPercent(host::World& world);  // 100, 75 or 50; 100 when absent
float worldSpeed(host::World& world);      // the same as the level's time scale: 1, 0.75 or 0.5
bool reduceMotion(host::World& world);     // 1: no shakes, pulses, flashes or bouncing texts

void nextInputMode(host::World& world);   // both -> drag -> taps -> both
void nextGameSpeed(host::World& world);   // 100 -> 75 -> 50 -> 100
void toggleReduceMotion(host::World& world);

// "Input: both", "Speed 75%", "Motion: calm": the buttons' labels in the current language.
std::string inputLabel(host::World& world);
std::string speedLabel(host::World& world);
std::string motionLabel(host::World& world);

// The settings panel's buttons "Btn-Input", "Btn-Speed" and "Btn-Motion": a tap on one steps its
// choice (true when `button` is one of them). A level under the pause panel takes the input at
// once and the game speed as play resumes (the pause manager restores the time scale from it).
bool stepPlayChoice(host::World& world, const std::string& button);

// The choice as the level and the cues apply it, refreshed by apply(): true while the player
// asked for calmer motion.
inline bool calmMotion = false;

}  // namespace player_preferences
