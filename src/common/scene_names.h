// Every tag, object name and scene name the game code tests or sets, in one place. Scene files
// set the same texts (content/), so each one stays exactly as it is written here; no tag, name
// or scene is spelled anywhere else in the game code.
#pragma once

#include <string>

// Tags: how objects find each other and what a pressed object is. An item's tag is also its
// state (see ItemState in kitchen/dragged_item.h).
namespace tags {
inline const std::string gameController = "GameController";  // the level controller
inline const std::string customer = "customer";
inline const std::string serverPlate = "serverPlate";
inline const std::string trashbin = "trashbin";
inline const std::string grill = "grill";
inline const std::string coffeeMaker = "coffeeMaker";
inline const std::string candy = "candy";                // the candy jar
inline const std::string buyMoreCandy = "buyMoreCandy";  // the jar's buy button
inline const std::string deliveryCandy = "deliveryCandy";
inline const std::string ingIcon = "ingIcon";  // an ingredient picture of an order
inline const std::string levelSelectionItem = "levelSelectionItem";
// Ingredient items, by state.
inline const std::string rawIngredient = "rawIngredient";
inline const std::string ingredient = "ingredient";
inline const std::string overburnedIngredient = "overburnedIngredient";
inline const std::string deliveryQueueItem = "deliveryQueueItem";
// Side-request items, by state.
inline const std::string rawSideRequest = "rawSideRequest";
inline const std::string sideRequest = "sideRequest";
inline const std::string deliverySideRequest = "deliverySideRequest";
}  // namespace tags

// Object names: the buttons recognised by the exact name of the tapped object, and the names
// the game gives the objects it creates.
namespace names {
// The level's pause and end panels.
inline const std::string pauseBtn = "PauseBtn";
inline const std::string resumeBtn = "Btn-Resume";
inline const std::string restartBtn = "Btn-Restart";
inline const std::string menuBtn = "Btn-Menu";
inline const std::string reportBtn = "Btn-Report";  // saves the last minute of play for a bug report
inline const std::string endRestartBtn = "End-Restart";
inline const std::string endNextBtn = "End-Next";
inline const std::string endMenuBtn = "End-Menu";
// The settings panel (over the main menu and over the pause panel): the button that opens it,
// its close button, the shield beside it that closes it too, and its rows, one per choice.
inline const std::string settingsBtn = "Btn-Settings";
inline const std::string settingsClose = "Btn-Close";
inline const std::string inputShield = "InputShield";
inline const std::string musicBtn = "Btn-Music";
inline const std::string soundBtn = "Btn-Sound";
inline const std::string languageBtn = "Btn-Language";
inline const std::string inputBtn = "Btn-Input";    // drag / taps / both
inline const std::string speedBtn = "Btn-Speed";    // game speed 100 / 75 / 50 %
inline const std::string motionBtn = "Btn-Motion";  // reduce motion
// The front-end screens.
inline const std::string backButton = "BackButton";
inline const std::string playerMoney = "PlayerMoney";  // the coin balance: a rewarded video
inline const std::string freePlayBtn = "Button-01";
inline const std::string careerBtn = "Button-02";
inline const std::string shopBtn = "Button-03";
inline const std::string coinPacksBtn = "Button-04";
inline const std::string arrowNext = "ArrowNext";
inline const std::string arrowPrev = "ArrowPrev";
inline std::string shopItem(int n) { return "shopItem-" + std::to_string(n); }  // the shop's items, from 1
inline const std::string confirmYes = "Confirm-Yes";  // the shop's question before it spends
inline const std::string confirmNo = "Confirm-No";
// Created by the game.
inline const std::string deliveryCandy = "DeliveryCandy";
inline const std::string customerNeeds = "customerNeeds";  // an order's picture
inline std::string helperIngredient(int i) { return "helperIngredient #" + std::to_string(i); }  // its icons, from 0
inline const std::string platform = "Platform";            // the ads facade's object
}  // namespace names

// Scenes, loaded by name.
namespace scenes {
inline const std::string menu = "Menu";
inline const std::string levelSelection = "LevelSelection";
inline const std::string game = "Game";
inline const std::string shop = "Shop";
inline const std::string buyCoinPack = "BuyCoinPack";
}  // namespace scenes
