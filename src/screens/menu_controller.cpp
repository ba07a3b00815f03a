#include "screens/menu_controller.h"

#include <string>

#include "common/scene_names.h"
#include "common/settings_keys.h"
#include "platform_bridge/platform_component.h"
#include "common/player_preferences.h"
#include "screens/screen_taps.h"
#include "screens/video_reward.h"

void MenuController::describe(host::Fields<MenuController>& f) {
    f.field("buttonAnimationSpeed", &MenuController::buttonAnimationSpeed);
    f.state("canTap", &MenuController::canTap);
    f.field("tapSfx", &MenuController::tapSfx);
    f.field("playerMoney", &MenuController::playerMoney);
    f.field("mPlayerMoney", &MenuController::mPlayerMoney);
    f.state("hitInfo", &MenuController::hitInfo);
    f.state("ray", &MenuController::ray);
}

void MenuController::onCreate() {
    PlatformComponent::Instance(world());  // the ads facade lives from the first screen on
    world().time().setTimeScale(1);
    player_preferences::apply(world());  // the first screen of a run: the stored choices take over
    showBalance();
    // These two releases placed the balance elsewhere on the menu.
    const std::string& version = world().app().version;
    if (version == "1.0.1" || version == "1.0.2") mPlayerMoney->setPosition({6, 4, -0.2438908f});
}

host::Task MenuController::tapManager() {
    host::Object* hit = tappedObject();
    if (!hit) co_return;
    const std::string name = hit->name();
    if (name != names::freePlayBtn && name != names::careerBtn && name != names::shopBtn && name != names::coinPacksBtn &&
        name != names::playerMoney)
        co_return;

    playSfx(tapSfx);
    // The mode is stored before the wait, so the level starts in it whatever was played last.
    if (name == names::freePlayBtn) world().settings().setString(settings_keys::GameMode, settings_keys::FreePlay);
    if (name == names::careerBtn) world().settings().setString(settings_keys::GameMode, settings_keys::Career);
    startTask(animateButton(*hit), "animateButton");
    co_await host::seconds(1);

    if (name == names::freePlayBtn) world().loadScene(scenes::game);
    if (name == names::careerBtn) world().loadScene(scenes::levelSelection);
    if (name == names::shopBtn) world().loadScene(scenes::shop);
    if (name == names::coinPacksBtn) world().loadScene(scenes::buyCoinPack);
    if (name == names::playerMoney) PlatformComponent::Instance(world()).ShowVideo(video_reward::forScreen(*this));
}

void MenuController::showBalance() {
    playerMoney->text = std::to_string(world().settings().getInt(settings_keys::PlayerMoney, 0));
}
