#include "level/pause_manager.h"

#include "common/player_preferences.h"
#include "common/pointer_rules.h"
#include "common/scene_names.h"
#include "common/settings_panel.h"
#include "level/main_game_controller.h"
#include "platform_bridge/platform_component.h"

void PauseManager::describe(host::Fields<PauseManager>& f) {
    f.classWideState("soundEnabled", &soundEnabled);
    f.classWideState("isPaused", &isPaused);
    f.state("savedTimeScale", &PauseManager::savedTimeScale);
    f.field("pausePlane", &PauseManager::pausePlane);
    f.state("currentPage", &PauseManager::currentPage);
}

// Every load of the level starts running with sound, whatever the last one left: a restart
// by the R key while paused would otherwise play the new level muted.
void PauseManager::onCreate() {
    soundEnabled = true;
    isPaused = false;
    world().time().setTimeScale(1);
    world().setListenerVolume(1);
    if (pausePlane) pausePlane->setActive(false);
    player_preferences::apply(world());  // also when the level is the first scene of a run
    // The ads facade is made now, not first while the scene is being taken down.
    PlatformComponent::Instance(world());
}

void PauseManager::onUpdate() {
    touchManager();
    const host::InputState& input = world().input();
    // Like the pause button, the keys do nothing once the level has ended: a pause panel over
    // the end panel would put its buttons over the end panel's.
    // An open settings panel takes the back key itself (it closes) and holds the pause keys off.
    bool pauseKey = input.getKeyDown(host::Key::P) || input.getKeyUp(host::Key::Escape);
    if (pauseKey && !MainGameController::gameIsFinished && !SettingsPanel::anyOpen(world())) toggle();
    if (input.getKeyDown(host::Key::R)) restartLevel();  // the new level's creation resets the time scale
    // Sent to the background (page hidden, phone turned upright, window minimised): a running
    // level pauses as by its pause button, and the player comes back to the pause panel.
    if (input.suspended && currentPage == Page::PLAY && !MainGameController::gameIsFinished) PauseGame();
}

// Leaving the scene in any way takes the banner down. A level left while paused (a scene load
// from elsewhere, a key read by another screen) hands its time and sound back, so the next
// scene does not start frozen and muted.
void PauseManager::onDisable() {
    if (currentPage == Page::PAUSE) {
        isPaused = false;
        world().time().setTimeScale(savedTimeScale);
        world().setListenerVolume(1);
        currentPage = Page::PLAY;
    }
    PlatformComponent::Instance(world()).CloseAd(AdsType::AT_Banner_Bottom);
}

void PauseManager::toggle() {
    if (currentPage == Page::PAUSE)
        UnPauseGame();
    else
        PauseGame();
}

void PauseManager::restartLevel() { world().loadScene(world().activeSceneName()); }

void PauseManager::PauseGame() {
    host::log::debug("Game in Paused...");
    isPaused = true;
    savedTimeScale = world().time().timeScale();
    pausedWorldSpeed_ = levelState.worldSpeed;
    world().time().setTimeScale(0);  // every wait in game time stands still
    world().setListenerVolume(0);
    if (pausePlane) pausePlane->setActive(true);
    PlatformComponent::Instance(world()).ShowBanner();
    currentPage = Page::PAUSE;
}

void PauseManager::UnPauseGame() {
    host::log::debug("Unpause");
    isPaused = false;
    if (levelState.worldSpeed != pausedWorldSpeed_) savedTimeScale = levelState.worldSpeed;  // chosen while paused
    world().time().setTimeScale(savedTimeScale);
    world().setListenerVolume(1);
    if (pausePlane) pausePlane->setActive(false);
    PlatformComponent::Instance(world()).CloseAd(AdsType::AT_Banner_Bottom);
    currentPage = Page::PLAY;
}

// A finger lifted off the screen arrives as a release of mouse button 0 at its position.
void PauseManager::touchManager() {
    host::Ray ray;
    host::RaycastHit hit;
    if (!pointer_rules::pressedObject(world(), pointer_rules::Phase::MouseUp, ray, hit)) return;
    const std::string& name = hit.collider->object().name();
    if (name == names::pauseBtn) {
        if (!MainGameController::gameIsFinished) toggle();
    } else if (name == names::resumeBtn) {
        toggle();
    } else if (name == names::restartBtn) {
        UnPauseGame();
        restartLevel();
    } else if (name == names::menuBtn) {
        UnPauseGame();
        world().loadScene(scenes::menu);
        PlatformComponent::Instance(world()).ShowInterstitial();
    } else if (name == names::reportBtn) {
        world().requestBugReport();  // the game goes on as it is: the panel stays open
    } else if (name == names::endRestartBtn) {
        restartLevel();
    } else if (name == names::endNextBtn) {
        world().loadScene(scenes::levelSelection);
    } else if (name == names::endMenuBtn) {
        world().loadScene(scenes::menu);
    }
}
