// Which one-time hints for new things a player has seen: each shows once per player, whatever
// level brings it, until the menu's guide button asks for them all again. Kept in the settings
// store under settings_keys::HintsSeen.
#pragma once

#include <string>
#include <string_view>

#include "host/host.h"

namespace hints_seen {

// The hint's name for a new thing: "product-2", "ingredient-3", "drink-1", "candyJar".
std::string productHint(int productNumber);
std::string ingredientHint(int ingredientID);
std::string drinkHint(int drinkID);
inline constexpr std::string_view candyJarHint = "candyJar";

bool seen(host::SettingsStore& settings, std::string_view hint);
void markSeen(host::SettingsStore& settings, std::string_view hint);
// Every hint shows again.
void forgetAll(host::SettingsStore& settings);

}  // namespace hints_seen
