// The level's shared state: the values several actors of a level read and write directly (the
// level controller, customers, the serving plate, the ingredient and side-request sources, the
// grill, the coffee maker, the trash bin, candy and the pause menu). They live here, once for
// the whole run, so that no game folder has to include another one to reach them; the classes
// the rules name them by keep them under their rule names (`MainGameController::totalMoneyMade`,
// `IngredientsController::itemIsInHand`...) as references to these.
//
// The values outlive the scene. `startLevel()` is the level set-up's reset, run by the level
// controller's creation step; every other value is reset by its own actor's creation step (the
// candy jar, the plate, each source), or is tuning that nothing resets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How the player moves things in the kitchen: by dragging, by two taps (one to pick up, one to
// place), or both. The player's choice, read by the level set-up from the settings.
enum class InputMode { Drag, Taps, Both };

struct LevelState {
    // --- the level controller's (MainGameController) ---------------------------------------
    bool canUseCandy = false;
    std::string gameMode;  // "FREEPLAY" or "CAREER"
    // Free play: whole seconds since the level was loaded. Career: whole seconds left.
    std::int32_t gameTime = 0;
    std::int32_t requiredBalance = 0;
    std::int32_t globalTrashLoss = 15;  // the price of each discard
    bool deliveryQueueIsFull = false;
    std::int32_t deliveryQueueItems = 0;
    // Ingredient IDs, landing order. The same list for the whole run: others hold on to it.
    std::vector<std::int32_t> deliveryQueueItemsContent;
    std::int32_t totalMoneyMade = 0;
    bool gameIsFinished = false;
    std::int32_t maxSlotState = 0;

    // --- the hand: what is being held or dragged --------------------------------------------
    bool itemIsInHand = false;           // IngredientsController: something is held somewhere
    bool canDeliverOrder = false;        // PlateController: the plate may be picked up
    bool canDeliverSideRequest = false;  // SideRequestsController: a side request is dragged
    bool canDeliverCandy = false;        // CandyController: a candy is being dragged
    std::int32_t availableCandy = 5;     // CandyController: the stock
    InputMode inputMode = InputMode::Both;  // reset to Both by startLevel; the set-up reads the choice
    // The game speed the level's world runs at (its time scale, 1 = 100 %). The hand's own waits
    // (a source's cool-down, the plate's rest) are the player's, not the world's: they multiply
    // their seconds by it, so that they last as long at any speed.
    float worldSpeed = 1.0f;
    double handSeconds(double seconds) const { return seconds * worldSpeed; }

    // --- kitchen tuning (scene data may set it; nothing resets it) ---------------------------
    float grillTimer = 3.0f;          // GrillController: cooking time, seconds
    float grillKeepWarmTimer = 5.0f;  // GrillController: time a cooked item waits before it burns
    float processTimer = 5.0f;        // CoffeeMakerController: processing time, seconds

    // --- the pause menu's published flags (PauseManager) -------------------------------------
    bool soundEnabled = false;
    bool isPaused = false;

    // --- holds on the level: the goal card and the first-level guide -------------------------
    // While anything holds the clock it stands still; while anything holds the customers no new
    // one comes. Each holder adds one when it starts holding and takes it back when it is done.
    std::int32_t clockHolds = 0;
    std::int32_t customerHolds = 0;
    double heldSeconds = 0;     // level time during which the clock stood still
    double runningSeconds = 0;  // level time during which it ran
    bool clockIsHeld() const { return clockHolds > 0; }
    bool customersAreHeld() const { return customerHolds > 0; }
    // One frame of a running level's time, counted as held or as run.
    void runClock(double seconds) { (clockIsHeld() ? heldSeconds : runningSeconds) += seconds; }

    // The level set-up's reset: an empty delivery queue of 6 slots, no money, not finished. The
    // mode parameters (mode, goal, time, candy) are set by the set-up from the settings.
    void startLevel() {
        maxSlotState = 6;
        deliveryQueueIsFull = false;
        deliveryQueueItems = 0;
        deliveryQueueItemsContent.clear();  // cleared, not replaced: others hold on to it
        totalMoneyMade = 0;
        gameIsFinished = false;
        clockHolds = 0;
        customerHolds = 0;
        heldSeconds = 0;
        runningSeconds = 0;
        inputMode = InputMode::Both;
        worldSpeed = 1.0f;
    }
    // The plate-full flag, which the level loop keeps current at the start of every frame.
    void refreshQueueIsFull() { deliveryQueueIsFull = deliveryQueueItems >= maxSlotState; }
};

// The one instance, for the whole run.
inline LevelState levelState;
