#include "level/main_game_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "common/clock_text.h"
#include "common/coin_math.h"
#include "common/pointer_rules.h"
#include "common/player_preferences.h"
#include "common/settings_keys.h"
#include "common/stored_values.h"
#include "common/text_keys.h"
#include "common/text_mesh_controller.h"
#include "customers/customer_controller.h"

namespace {
constexpr int kWonPicture = 0, kLostPicture = 1;  // entries of endGameTextures
}

void MainGameController::describe(host::Fields<MainGameController>& f) {
    f.classWideState("canUseCandy", &canUseCandy);
    f.classWideState("gameMode", &gameMode);
    f.classWideState("gameTime", &gameTime);
    f.classWideState("requiredBalance", &requiredBalance);
    f.classWide("globalTrashLoss", &globalTrashLoss);
    f.classWideState("deliveryQueueIsFull", &deliveryQueueIsFull);
    f.classWideState("deliveryQueueItems", &deliveryQueueItems);
    f.classWideState("deliveryQueueItemsContent", &deliveryQueueItemsContent);
    f.classWideState("totalMoneyMade", &totalMoneyMade);
    f.classWideState("gameIsFinished", &gameIsFinished);
    f.classWideState("maxSlotState", &maxSlotState);

    f.field("freeplayGoalBallance", &MainGameController::freeplayGoalBallance);
    f.state("availableTime", &MainGameController::availableTime);
    f.field("customers", &MainGameController::customers);
    f.field("availableSeatForCustomers", &MainGameController::availableSeatForCustomers);
    f.field("seatPositions", &MainGameController::seatPositions);
    f.field("additionalItems", &MainGameController::additionalItems);
    f.field("endGamePlane", &MainGameController::endGamePlane);
    f.field("endGameStatus", &MainGameController::endGameStatus);
    f.field("endGameTextures", &MainGameController::endGameTextures);
    f.field("nextButton", &MainGameController::nextButton);
    f.state("remainingTime", &MainGameController::remainingTime);
    f.state("seconds", &MainGameController::seconds);
    f.state("minutes", &MainGameController::minutes);
    f.field("delay", &MainGameController::delay);
    f.state("canCreateNewCustomer", &MainGameController::canCreateNewCustomer);
    f.field("moneyText", &MainGameController::moneyText);
    f.field("missionText", &MainGameController::missionText);
    f.field("timeText", &MainGameController::timeText);
    f.field("mMoneyBG", &MainGameController::mMoneyBG);
    f.field("mMissionBG", &MainGameController::mMissionBG);
    f.field("timeEndSfx", &MainGameController::timeEndSfx);
    f.field("winSfx", &MainGameController::winSfx);
    f.field("loseSfx", &MainGameController::loseSfx);
    f.state("freeSeatIndex", &MainGameController::freeSeatIndex);
    f.field("goalReachedText", &MainGameController::goalReachedText);
    f.field("goalReachedPosition", &MainGameController::goalReachedPosition);
    f.field("goalProgressBar", &MainGameController::goalProgressBar);
}

// --- set-up ----------------------------------------------------------------------------------

void MainGameController::onCreate() {
    world().time().setTargetFrameRate(50);
    levelState.startLevel();
    nextButton->setActive(false);
    seconds = 0;
    minutes = 0;
    delay = 11;
    canCreateNewCustomer = false;
    goalAnnounced = false;
    if (goalProgressBar) {
        goalBarFullScale = goalProgressBar->localScale();
        goalBarFullPosition = goalProgressBar->localPosition();
    }
    availableSeatForCustomers.assign(availableSeatForCustomers.size(), true);
    applyShopItems();
    auto& settings = world().settings();
    gameMode = settings.hasKey(settings_keys::GameMode) ? settings.getString(settings_keys::GameMode)
                                                         : std::string(settings_keys::FreePlay);
    applyModeParameters();
    applyHudLayoutOfBuild();
    levelState.inputMode = player_preferences::inputMode(world());
}

// Bought kitchen equipment shows; "bought" is exactly 1.
void MainGameController::applyShopItems() {
    for (std::size_t i = 0; i < additionalItems.size(); ++i) {
        bool bought = world().settings().getInt(settings_keys::shopItem(int(i) + 1), 0) == 1;
        additionalItems[i]->setActive(bought);
    }
}

// An unknown mode sets nothing: goal, time and candy keep what they held.
void MainGameController::applyModeParameters() {
    auto& settings = world().settings();
    if (gameMode == settings_keys::FreePlay) {
        requiredBalance = freeplayGoalBallance;
        gameTime = 0;
        canUseCandy = true;
    } else if (gameMode == settings_keys::Career) {
        // The clock sets gameTime before the first end check.
        requiredBalance = settings.getInt(settings_keys::CareerGoalBallance, 0);
        availableTime = stored_values::careerLevelSeconds(settings);
        canUseCandy = settings.getInt(settings_keys::CanUseCandy, 0) == 1;
    }
}

// The 1.0.2 build lays the HUD plates and texts out differently from the scene.
void MainGameController::applyHudLayoutOfBuild() {
    if (world().app().version != "1.0.2") return;
    mMoneyBG->setLocalPosition({-0.9788503f, 1.542518f, 60.02323f});
    mMissionBG->setLocalPosition({0.1599015f, 1.542555f, 60.0232f});
    moneyText->object().setLocalPosition({4.931007f, 0.086f, 2.416922e-07f});
    missionText->object().setLocalPosition({1.933002f, 0.085f, -4.517975e-08f});
}

// --- the level loop ------------------------------------------------------------------------------

// The player's game speed slows the level's whole world (patience, the clock, the grill, the
// coffee maker, arrivals) through its time scale; the pause menu keeps it across a pause. Set
// here, after every creation step, so the pause manager's reset to 1 comes first.
void MainGameController::onStart() {
    levelState.worldSpeed = player_preferences::worldSpeed(world());
    world().time().setTimeScale(levelState.worldSpeed);
    startTask(openingWait(), "openingWait");
}

host::Task MainGameController::openingWait() {
    co_await host::seconds(2);
    canCreateNewCustomer = true;
}

void MainGameController::onUpdate() {
    levelState.refreshQueueIsFull();  // also after the level has ended
    if (!gameIsFinished) levelState.runClock(world().time().deltaTimeExact());
    if (!gameIsFinished) {
        manageClock();
        manageGuiTexts();
        checkGameWinState();  // may end the level right here
    }
    if (canCreateNewCustomer && !gameIsFinished && !levelState.customersAreHeld() && monitorAvailableSeats() != 0) {
        int r = world().random().range(0, int(freeSeatIndex.size()));
        createCustomer(freeSeatIndex[r]);
    }
}

// The level time the clock has run: the time since the level was loaded, less the time the goal
// card or the guide held it. Added up frame by frame rather than taken as a difference, so that
// while the clock is held it stays exactly where it stood (a difference of two times wobbles by
// a rounding error, and the clock, rounding up, flickered between two seconds). Read at the
// engine's float precision, as times are.
double MainGameController::clockSeconds() const { return float(levelState.runningSeconds); }

std::string MainGameController::formatClock(std::int32_t mins, std::int32_t secs) {
    return clock_text::format(mins, secs);
}

// The clock shows whole seconds rounded up, gameTime holds them rounded towards zero: a career
// level ends as soon as less than one second is left, with "00 : 01" still on show.
void MainGameController::manageClock() {
    if (gameIsFinished) return;
    double t = clockSeconds();
    double v;
    if (gameMode == settings_keys::FreePlay)
        v = t;
    else if (gameMode == settings_keys::Career)
        v = availableTime - t;
    else
        return;
    gameTime = std::int32_t(std::trunc(v));
    const clock_text::Shown shown = clock_text::shownOf(v);
    // The text is made again only when the shown second changes, not in each of its 50 frames.
    if (remainingTime.empty() || shown.seconds != seconds || shown.minutes != minutes) {
        seconds = shown.seconds;
        minutes = shown.minutes;
        remainingTime = clock_text::format(minutes, seconds);
        timeText->text = remainingTime;
    }
}

// The texts and the bar are set again only when the money made or the goal changes.
void MainGameController::manageGuiTexts() {
    const ShownMoney now{totalMoneyMade, requiredBalance};
    if (shownMoney_ == now) return;
    shownMoney_ = now;
    moneyText->text = std::to_string(totalMoneyMade);
    missionText->text = std::to_string(requiredBalance);
    showGoalProgress();
}

// The share of the goal made so far, as a bar filling from its left end: the bare goal number
// says nothing about how far there is still to go.
void MainGameController::showGoalProgress() {
    if (!goalProgressBar) return;
    float share = requiredBalance > 0 ? float(totalMoneyMade) / float(requiredBalance) : 1.0f;
    share = std::clamp(share, 0.0f, 1.0f);
    host::Vec3 s = goalBarFullScale;
    goalProgressBar->setLocalScale({s.x * share, s.y, s.z});
    host::Vec3 p = goalBarFullPosition;
    goalProgressBar->setLocalPosition({p.x - s.x * (1 - share) / 2, p.y, p.z});
}

std::int32_t MainGameController::monitorAvailableSeats() {
    freeSeatIndex.clear();
    for (std::size_t i = 0; i < availableSeatForCustomers.size(); ++i)
        if (availableSeatForCustomers[i]) freeSeatIndex.push_back(std::int32_t(i));
    return freeSeatIndex.empty() ? 0 : -1;
}

void MainGameController::createCustomer(std::int32_t _seatIndex) {
    canCreateNewCustomer = false;
    startTask(reactiveCustomerCreation(), "reactiveCustomerCreation");
    if (customers.empty()) throw std::runtime_error("no customer templates in 'customers'");
    if (std::size_t(_seatIndex) >= seatPositions.size())
        throw std::runtime_error("seat " + std::to_string(_seatIndex) + " has no entry in 'seatPositions'");
    const host::ObjectRef& chosen = customers[world().random().range(0, int(customers.size()))];
    availableSeatForCustomers[_seatIndex] = false;
    // The customer's own creation steps run inside this call, before its seat is known.
    host::Object& customer = world().instantiate(*chosen, entrance, host::Quat::euler(0, 180, 0));
    auto& controller = customer.require<CustomerController>();
    controller.mySeat = _seatIndex;
    controller.destination = seatPositions[_seatIndex];
}

host::Task MainGameController::reactiveCustomerCreation() {
    co_await host::seconds(delay);
    canCreateNewCustomer = true;
}

// --- the end of the level ------------------------------------------------------------------------

// Every frame of a running level. Only a lost level has steps that take time, so only then does a
// task start (its first step inside this frame).
void MainGameController::checkGameWinState() {
    if (gameIsFinished) return;
    bool career = gameMode == settings_keys::Career;
    bool goalMet = totalMoneyMade >= requiredBalance;
    if (career && gameTime <= 0 && !goalMet) {
        startTask(loseCareerLevel(), "loseCareerLevel");
    } else if (career && goalMet) {
        // With the goal met the level is won even when less than one second is left: the
        // money came in before the clock ran out (it may be paid late in the frame in which the
        // last second ends, or goal and time may both be 0), so the player did reach the goal.
        winCareerLevel();
    } else if (gameMode == settings_keys::FreePlay) {
        announceFreePlayGoal(goalMet);
    }
}

host::Task MainGameController::loseCareerLevel() {
    host::log::debug("Time is up! You have failed :(");
    gameIsFinished = true;
    showEndPanel(kLostPicture);
    playNormalSfx(timeEndSfx);
    co_await host::seconds(2);
    playNormalSfx(loseSfx);
}

// Free play goes on past the goal: it is announced once each time the money climbs to it,
// not in every frame it stays there.
void MainGameController::announceFreePlayGoal(bool goalMet) {
    bool newlyReached = goalMet && !goalAnnounced;
    goalAnnounced = goalMet;
    if (!newlyReached) return;
    host::log::debug("Wow, You beat the goal in freeplay mode. But You can continue... :)");
    playNormalSfx(winSfx);
    TextMeshController::show(world(), goalReachedText, goalReachedPosition, world().strings().text(text_keys::goalReached),
                             "MainGameController.goalReachedText");
}

void MainGameController::winCareerLevel() {
    auto& settings = world().settings();
    // Progress, prize, time and speed are one save: a level must never open without its prize paid.
    host::SettingsBatch win;
    saveCareerProgress(win);
    win.setInt(settings_keys::levelSpeed(settings.getInt(settings_keys::CareerLevelID, 0)),
               player_preferences::gameSpeedPercent(world()));
    win.setInt(settings_keys::PlayerMoney, coin_math::saturatingAdd(settings.getInt(settings_keys::PlayerMoney, 0),
                                                                   settings.getInt(settings_keys::CareerPrize, 0)));
    saveBestTime(win);
    settings.setMany(win);
    host::log::debug("Wow, You beat the level! :)");
    gameIsFinished = true;
    showEndPanel(kWonPicture);
    playNormalSfx(winSfx);
    nextButton->setActive(true);
}

// The stars come from the stored time: a slower replay keeps the better time, so they never
// go down.
void MainGameController::saveBestTime(host::SettingsBatch& win) {
    auto& settings = world().settings();
    std::string key = settings_keys::levelTime(settings.getInt(settings_keys::CareerLevelID, 0));
    float now = float(clockSeconds());
    if (settings.hasKey(key) && settings.getFloat(key, now) <= now) return;
    win.setFloat(key, now);
}

void MainGameController::showEndPanel(int picture) {
    endGamePlane->setActive(true);
    if (std::size_t(picture) >= endGameTextures.size())
        throw std::runtime_error("'endGameTextures' has no picture " + std::to_string(picture));
    endGameStatus->material().mainTexture = endGameTextures[picture];
}

// Only the next level to win moves the career on; a level won before pays but opens nothing.
void MainGameController::saveCareerProgress(host::SettingsBatch& win) {
    auto& settings = world().settings();
    std::int32_t level = settings.getInt(settings_keys::CareerLevelID, 0);
    std::int32_t advance = stored_values::careerLevelsWon(settings);
    if (advance < level) win.setInt(settings_keys::UserLevelAdvance, advance + 1);  // below the level: no overflow
}

void MainGameController::playNormalSfx(const host::AudioClipRef& _sfx) {
    pointer_rules::playIfIdle(object().require<host::AudioSource>(), _sfx);
}
