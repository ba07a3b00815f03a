/*
 * Credits the coins of a tapped pack and shows the balance. onCreate reads the stored balance into
 * availableMoney; tapManager adds a pack to that copy and writes it back. The new figure appears
 * only through the scene reload, which runs onCreate again.
 */
#include "screens/money_controller.h"

#include <string>

#include "common/coin_math.h"
#include "common/player_preferences.h"
#include "common/scene_names.h"
#include "common/settings_keys.h"
#include "common/text_keys.h"
#include "screens/screen_taps.h"

void MoneyController::describe(host::Fields<MoneyController>& f) {
    f.field("buttonAnimationSpeed", &MoneyController::buttonAnimationSpeed);
    f.state("canTap", &MoneyController::canTap);
    f.field("coinsCheckout", &MoneyController::coinsCheckout);
    f.field("playerMoney", &MoneyController::playerMoney);
    f.state("availableMoney", &MoneyController::availableMoney);
    f.state("hitInfo", &MoneyController::hitInfo);
    f.state("ray", &MoneyController::ray);
}

// The result doubles as the test for a pack: 0 means the tapped object sells nothing, and
// tapManager then leaves the balance alone.
int MoneyController::coinsOfPack(std::string_view packName) {
    if (packName == "coinPack-1") return 250;
    if (packName == "coinPack-2") return 600;
    if (packName == "coinPack-3") return 1500;
    return 0;
}

void MoneyController::onCreate() {
    player_preferences::apply(world());  // also when the coin packs are the first screen of a run
    availableMoney = world().settings().getInt(settings_keys::PlayerMoney, 0);
    playerMoney->text = world().strings().text(text_keys::coinsBalance, {std::to_string(availableMoney)});
}

host::Task MoneyController::tapManager() {
    host::Object* hit = tappedObject();
    if (!hit) co_return;
    const std::string name = hit->name();
    host::log::debug(name);
    if (int coins = coinsOfPack(name); coins > 0) {
        startTask(animateButton(*hit), "animateButton");
        // With 250 coins stored, a tap on "coinPack-2" gives 850. The sum is stored before the
        // wait, so the credit stands even if the screen goes away meanwhile.
        availableMoney = coin_math::saturatingAdd(availableMoney, coins);
        world().settings().setInt(settings_keys::PlayerMoney, availableMoney);
        playSfx(coinsCheckout);
        co_await host::seconds(1.5);
        // The screen afresh shows the new balance.
        world().loadScene(world().activeSceneName());
    }
}
