// The entries of the string table (content/strings.json) that game code shows itself; scene
// texts name theirs in the scene files ("textKey"). "{0}" in an entry is the value passed along.
#pragma once

#include <array>
#include <string_view>

namespace text_keys {

inline constexpr std::string_view coinsBalance = "coins.balance";  // "Coins: {0}"
inline constexpr std::string_view coinPackName = "coinPacks.name";  // "{0} Coins"
inline constexpr std::string_view coinPackPrice = "coinPacks.price";  // "Buy for ${0}"
inline constexpr std::string_view levelLocked = "map.locked";  // "Locked", "未解锁"
inline constexpr std::string_view musicVolume = "audio.music";  // "Music {0}%"
inline constexpr std::string_view soundVolume = "audio.sound";  // "Sound {0}%"
inline constexpr std::string_view goalReached = "level.goalReached";  // "Goal reached!" in free play
inline constexpr std::string_view shopOwned = "shop.owned";  // "Owned": a shop item bought already

inline constexpr std::array all = {coinsBalance, coinPackName, coinPackPrice, levelLocked, musicVolume, soundVolume,
                                   goalReached, shopOwned};

}  // namespace text_keys
