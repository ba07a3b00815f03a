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
inline constexpr std::string_view levelSpeedMark = "map.speedMark";  // "{0}%": won at a slower game speed
inline constexpr std::string_view musicVolume = "audio.music";  // "Music {0}%"
inline constexpr std::string_view soundVolume = "audio.sound";  // "Sound {0}%"
inline constexpr std::string_view inputMode = "settings.input";  // "Input: {0}" ("input.drag", "input.taps", "input.both")
inline constexpr std::string_view gameSpeed = "settings.speed";  // "Speed {0}%"
inline constexpr std::string_view motionFull = "settings.motionFull";  // "Motion: full"
inline constexpr std::string_view motionCalm = "settings.motionCalm";  // "Motion: calm"
inline constexpr std::string_view goalReached = "level.goalReached";  // "Goal reached!" in free play
inline constexpr std::string_view shopOwned = "shop.owned";  // "Owned": a shop item bought already
inline constexpr std::string_view shopConfirm = "shop.confirm";  // "Buy {0} for {1}?"
inline constexpr std::string_view shopBonus = "shop.bonus";  // "+{0} coins per order": an upgrade's bonus

// The goal card, the result panel and the first-level guide.
inline constexpr std::string_view goalCareer = "goal.career";      // "Earn {0} coins"
inline constexpr std::string_view goalFreePlay = "goal.freePlay";  // "Free play: earn {0} coins"
inline constexpr std::string_view goalTime = "goal.time";          // "in {0}"
inline constexpr std::string_view goalNoTime = "goal.noTime";      // "No time limit"
inline constexpr std::string_view goalNew = "goal.new";            // "New: {0}" (the new things' names)
inline constexpr std::string_view listSeparator = "list.separator";  // ", " between names in a line
inline constexpr std::string_view resultMoney = "result.money";    // "Money {0} / goal {1}"
inline constexpr std::string_view resultPrize = "result.prize";    // "Prize: +{0} coins"
inline constexpr std::string_view resultGoalReached = "result.goalReached";  // "Goal reached!"
inline constexpr std::string_view resultTimeLeft = "result.timeLeft";        // "Time left {0}"
inline constexpr std::string_view resultStarRule = "result.starRule";  // "3 stars: over {0} s left, 2 stars: ..."
inline constexpr std::string_view resultShort = "result.short";    // "{0} short of the goal"
inline constexpr std::string_view guideFirst = "guide.first";      // "Take the {0} and put it on the plate"
inline constexpr std::string_view guidePut = "guide.put";          // "Put the {0} on the plate"
inline constexpr std::string_view guideGrill = "guide.grill";      // "Put a {0} on the grill"
inline constexpr std::string_view guideCooking = "guide.cooking";  // "Wait for the {0} to cook"
inline constexpr std::string_view guideOffGrill = "guide.offGrill";
inline constexpr std::string_view guideBurnt = "guide.burnt";
inline constexpr std::string_view guideWrong = "guide.wrong";
inline constexpr std::string_view guideDrink = "guide.drink";      // "Give the {0} to the customer"
inline constexpr std::string_view guideMug = "guide.mug";
inline constexpr std::string_view guideBrewing = "guide.brewing";  // "Wait for the {0}"
inline constexpr std::string_view guidePlate = "guide.plate";      // "Drag the plate to the customer"
inline constexpr std::string_view guideArmed = "guide.armed";      // "Guide: on"
// The one-time hints for new things.
inline constexpr std::string_view hintNewProduct = "hint.newProduct";        // "New: {0}! Stack it as the bubble shows"
inline constexpr std::string_view hintNewIngredient = "hint.newIngredient";  // "New: {0}! Take it from here"
inline constexpr std::string_view hintNewDrink = "hint.newDrink";            // "New: {0}! Take it from here"
inline constexpr std::string_view hintCandyJar = "hint.candyJar";            // "Candy refills patience: drag it to a customer"
// What the hints call the ingredients (by ingredient ID from 1) and the drinks (by side-request ID).
inline constexpr std::array ingredientNames = {std::string_view("item.bunBottom"), std::string_view("item.patty"),
                                               std::string_view("item.cheese"),    std::string_view("item.lettuce"),
                                               std::string_view("item.tomato"),    std::string_view("item.bunTop")};
inline constexpr std::array drinkNames = {std::string_view("drink.cola"), std::string_view("drink.coffee")};

inline constexpr std::array all = {coinsBalance, coinPackName, coinPackPrice, levelLocked, levelSpeedMark, musicVolume, soundVolume,
                                   inputMode, gameSpeed, motionFull, motionCalm,
                                   goalReached, shopOwned, shopBonus, shopConfirm,
                                   goalCareer, goalFreePlay, goalTime, goalNoTime, goalNew, listSeparator, resultMoney, resultPrize, resultShort,
                                   resultGoalReached, resultTimeLeft, resultStarRule,
                                   guideFirst, guidePut, guideGrill, guideCooking, guideOffGrill, guideBurnt, guideWrong,
                                   guideDrink, guideMug, guideBrewing, guidePlate, guideArmed,
                                   hintNewProduct, hintNewIngredient, hintNewDrink, hintCandyJar,
                                   ingredientNames[0], ingredientNames[1], ingredientNames[2], ingredientNames[3],
                                   ingredientNames[4], ingredientNames[5], drinkNames[0], drinkNames[1]};

}  // namespace text_keys
