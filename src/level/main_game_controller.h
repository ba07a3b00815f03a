// The controller of one restaurant level (scene "Game"), on the object tagged "GameController"
// that also carries the audio source its sounds play on.
//
// The class-wide values are the level's shared state: customers, the serving plate, the
// ingredient sources, the grill, the trash bin, candy and the pause menu read and write them
// directly. They are owned by `levelState` (common/level_state.h); the set-up of each level
// resets the ones that belong to it there (`LevelState::startLevel`).
//
// One level, frame by frame: the set-up on creation, an opening wait of 2 s before the first
// customer, then each frame the plate-full flag, the clock, the HUD texts (set again only when
// what they show changes) and the end check, and at most one new customer for a free seat (at most one each `delay` s).
// While the goal card or the first-level guide holds the level (LevelState's holds), the clock
// stands still and no new customer comes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/level_state.h"
#include "common/seat_keeper.h"
#include "host/host.h"

class MainGameController : public host::Behaviour, public SeatKeeper {
public:
    static void describe(host::Fields<MainGameController>& f);

    // --- the level's shared state (class-wide) ------------------------------------------------
    static inline bool& canUseCandy = levelState.canUseCandy;
    static inline std::string& gameMode = levelState.gameMode;  // "FREEPLAY" or "CAREER"
    // Free play: whole seconds since the level was loaded. Career: whole seconds left.
    static inline std::int32_t& gameTime = levelState.gameTime;
    static inline std::int32_t& requiredBalance = levelState.requiredBalance;
    static inline std::int32_t& globalTrashLoss = levelState.globalTrashLoss;  // the price of each discard
    static inline bool& deliveryQueueIsFull = levelState.deliveryQueueIsFull;
    static inline std::int32_t& deliveryQueueItems = levelState.deliveryQueueItems;
    // Ingredient IDs, landing order.
    static inline std::vector<std::int32_t>& deliveryQueueItemsContent = levelState.deliveryQueueItemsContent;
    static inline std::int32_t& totalMoneyMade = levelState.totalMoneyMade;
    static inline bool& gameIsFinished = levelState.gameIsFinished;
    static inline std::int32_t& maxSlotState = levelState.maxSlotState;

    // --- scene data and runtime state of this level --------------------------------------------
    std::int32_t freeplayGoalBallance = 10000;
    std::int32_t availableTime = 0;
    std::vector<host::ObjectRef> customers;  // customer templates
    std::vector<bool> availableSeatForCustomers;  // true = free
    std::vector<bool>& seatIsFree() override { return availableSeatForCustomers; }
    std::vector<host::Vec3> seatPositions;
    std::vector<host::ObjectRef> additionalItems;  // entry i belongs to shop item i + 1
    host::ObjectRef endGamePlane;
    host::Ref<host::Renderer> endGameStatus;
    std::vector<host::TextureRef> endGameTextures;  // 0: won, 1: lost
    host::ObjectRef nextButton;
    std::string remainingTime;
    std::int32_t seconds = 0;
    std::int32_t minutes = 0;
    std::int32_t delay = 0;  // seconds between two customer creations
    bool canCreateNewCustomer = false;
    host::Ref<host::TextMesh> moneyText;
    host::Ref<host::TextMesh> missionText;
    host::Ref<host::TextMesh> timeText;
    host::ObjectRef mMoneyBG;
    host::ObjectRef mMissionBG;
    host::AudioClipRef timeEndSfx;
    host::AudioClipRef winSfx;
    host::AudioClipRef loseSfx;
    std::vector<std::int32_t> freeSeatIndex;
    host::ObjectRef goalReachedText;  // floating-text template for free play's reached goal
    host::Vec3 goalReachedPosition{0, 2.5f, -1};
    bool goalAnnounced = false;       // free play: the goal was met at the last check
    host::ObjectRef goalProgressBar;  // optional: grows from its left end as the money nears the goal
    host::Vec3 goalBarFullScale;      // the bar's local scale and position as the scene sets them
    host::Vec3 goalBarFullPosition;

    void onCreate() override;  // the level set-up
    void onStart() override;   // starts the opening wait
    void onUpdate() override;  // the level loop

    void manageClock();
    double clockSeconds() const;  // the level time the clock has run
    void manageGuiTexts();
    // Rebuilds freeSeatIndex; -1 when at least one seat is free, else 0.
    std::int32_t monitorAvailableSeats();
    void createCustomer(std::int32_t _seatIndex);
    host::Task reactiveCustomerCreation();
    void checkGameWinState();
    host::Task loseCareerLevel();
    void saveCareerProgress(host::SettingsBatch& win);
    void playNormalSfx(const host::AudioClipRef& _sfx);

    // "{0:00} : {1:00}": each part zero-padded to two digits, more when needed, minus sign first.
    static std::string formatClock(std::int32_t mins, std::int32_t secs);

    // Where customers come in, facing the kitchen.
    static constexpr host::Vec3 entrance{-11.0f, 0.8f, 0.2f};

private:
    host::Task openingWait();
    void applyShopItems();
    void applyModeParameters();
    void applyHudLayoutOfBuild();
    void showEndPanel(int picture);
    void winCareerLevel();
    void saveBestTime(host::SettingsBatch& win);
    void announceFreePlayGoal(bool goalMet);
    void showGoalProgress();

    // What the money and goal texts and the goal bar show now (none yet before the first frame).
    struct ShownMoney {
        std::int32_t made = 0;
        std::int32_t goal = 0;
        bool operator==(const ShownMoney&) const = default;
    };
    std::optional<ShownMoney> shownMoney_;
};
