// Every key of the settings store, in one place. Readers and writers across the game use these
// names; no key is spelled anywhere else. Keys built from a prefix and a number use the number's
// plain decimal form.
#pragma once

#include <string>
#include <string_view>

namespace settings_keys {

// Lasting player progress.
inline constexpr std::string_view PlayerMoney = "PlayerMoney";            // int: the player's coins
inline constexpr std::string_view UserLevelAdvance = "userLevelAdvance";  // int: career levels won in order
inline std::string shopItem(int n) { return "shopItem-" + std::to_string(n); }  // int: 1 = bought
inline constexpr std::string_view GuideSeen = "guideSeen";  // int: 1 = the first-level guide was shown
// string: the one-time hints for new things shown already, by name, separated by spaces
// ("ingredient-3 product-2 candyJar"); absent or empty: none. See common/hints_seen.h.
inline constexpr std::string_view HintsSeen = "hintsSeen";
inline std::string levelTime(int levelId) { return "Level-" + std::to_string(levelId); }  // float: seconds
// int: the game speed percent of the level's last win (100, 75 or 50); below 100 the career map
// marks the level, and a win at full speed writes 100 back. Absent: never won, or won before
// the speed could be chosen.
inline std::string levelSpeed(int levelId) { return "LevelSpeed-" + std::to_string(levelId); }

// The player's choices, set from the main menu and the pause menu.
inline constexpr std::string_view MusicVolume = "musicVolume";  // int: percent, 100 when absent
inline constexpr std::string_view SoundVolume = "soundVolume";  // int: percent, 100 when absent
inline constexpr std::string_view Language = "language";        // string: "en" or "zh"; absent: the system's
inline constexpr std::string_view InputMode = "inputMode";      // string: "drag", "taps" or "both" (absent: both)
inline constexpr std::string_view GameSpeed = "gameSpeed";      // int: percent, 100, 75 or 50 (absent: 100)
inline constexpr std::string_view ReduceMotion = "reduceMotion";  // int: 1 = calmer motion (absent: 0)

// Hand-over from the front-end screens to the level scene.
inline constexpr std::string_view GameMode = "gameMode";  // string: "FREEPLAY" or "CAREER"
inline constexpr std::string_view CareerLevelID = "careerLevelID";
inline constexpr std::string_view CareerPrize = "careerPrize";
inline constexpr std::string_view CareerGoalBallance = "careerGoalBallance";
inline constexpr std::string_view CareerAvailableTime = "careerAvailableTime";
inline constexpr std::string_view CanUseCandy = "canUseCandy";  // int: 1 = allowed
inline constexpr std::string_view AvailableProducts = "availableProducts";
inline std::string careerProduct(int i) { return "careerProduct_" + std::to_string(i); }  // int: product number from 1
// What the career levels before the chosen one offered together (what is new there follows from
// it). Absent or negative "careerEarlierLevels": the hand-over did not say.
inline constexpr std::string_view CareerEarlierLevels = "careerEarlierLevels";  // int: how many levels
inline constexpr std::string_view CareerEarlierProducts = "careerEarlierProducts";  // int: count
inline std::string careerEarlierProduct(int i) { return "careerEarlierProduct_" + std::to_string(i); }  // int: from 1
inline constexpr std::string_view CareerEarlierCandy = "careerEarlierCandy";  // int: 1 = candy was allowed

// Counters of the platform bridge.
inline constexpr std::string_view AdInsert = "AD_Insert";
inline constexpr std::string_view AdRewarded = "AD_Rewarded";
// One-time analytics events are stored under the event's own name (int: 1 = sent).
inline std::string sentEvent(std::string_view eventName) { return std::string(eventName); }

// The two game modes stored under GameMode.
inline constexpr std::string_view FreePlay = "FREEPLAY";
inline constexpr std::string_view Career = "CAREER";

}  // namespace settings_keys
