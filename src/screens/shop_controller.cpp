/*
 * Sells upgrades in two taps: the first opens a question through offer(), the next answers it, and
 * only a yes reaches buy(). offered_ carries the state between them and is set and cleared
 * together with the panel's visibility. availableMoney is a working copy of the stored balance:
 * prices are checked against it and a purchase writes it back, so it must be reread whenever
 * something else changes the store.
 */
#include "screens/shop_controller.h"

#include <stdexcept>

#include "common/cues.h"
#include "common/player_preferences.h"
#include "common/scene_names.h"
#include "common/settings_keys.h"
#include "common/text_keys.h"
#include "platform_bridge/platform_component.h"
#include "screens/screen_taps.h"
#include "screens/shop_item_properties.h"
#include "screens/video_reward.h"

void ShopController::describe(host::Fields<ShopController>& f) {
    f.field("buttonAnimationSpeed", &ShopController::buttonAnimationSpeed);
    f.state("canTap", &ShopController::canTap);
    f.field("coinsCheckout", &ShopController::coinsCheckout);
    f.field("tapSfx", &ShopController::tapSfx);
    f.field("deniedSfx", &ShopController::deniedSfx);
    f.field("playerMoney", &ShopController::playerMoney);
    f.state("availableMoney", &ShopController::availableMoney);
    f.field("totalItemsForSale", &ShopController::totalItemsForSale);
    f.state("hitInfo", &ShopController::hitInfo);
    f.state("ray", &ShopController::ray);
    f.state("saveName", &ShopController::saveName);
    f.field("confirmPanel", &ShopController::confirmPanel);
    f.field("confirmQuestion", &ShopController::confirmQuestion);
}

void ShopController::onCreate() {
    player_preferences::apply(world());  // also when the shop is the first screen of a run
    showBalance();
    // Fails as the screen opens rather than at the first offer, which writes to both.
    if (!confirmPanel || !confirmQuestion)
        throw std::runtime_error("ShopController: confirmPanel and confirmQuestion must be set");
    confirmPanel->setActive(false);
    for (const host::ObjectRef& item : totalItemsForSale) {
        int index = item->require<ShopItemProperties>().itemIndex;
        // Only a stored 1 means owned; a missing key reads as 0, so the item stays for sale.
        if (world().settings().getInt(settings_keys::shopItem(index), 0) != 1) continue;
        item->require<host::Renderer>().material().color = {0, 1, 0, 1};
        item->require<host::Collider>().enabled = false;  // bought: no longer tappable
    }
    PlatformComponent::Instance(world()).ShowBanner();
}

// Takes down the banner that onCreate put up, so it does not outlast the screen.
void ShopController::onDisable() { PlatformComponent::Instance(world()).CloseAd(AdsType::AT_Banner_Bottom); }

host::Task ShopController::tapManager() {
    host::Object* hit = tappedObject();
    if (!hit) co_return;
    const std::string name = hit->name();
    if (offered_) {  // the question is open: only its answers count
        // Taken before closeOffer() empties offered_, since buy() still needs the item.
        host::Object& item = *offered_;
        closeOffer();
        // A hit on anything but yes counts as no, even on another item. A tap that hits nothing
        // has returned above and leaves the question open.
        if (name != names::confirmYes) {
            playSfx(tapSfx);
            co_return;
        }
        // Without a purchase there is nothing new to show, so the reload is skipped.
        if (!buy(item)) co_return;
        co_await host::seconds(1);
        // The shop afresh shows the new balance and the item as bought.
        world().loadScene(world().activeSceneName());
    } else if (name == names::shopItem(1) || name == names::shopItem(2) || name == names::shopItem(3)) {
        offer(*hit);
    } else if (name == names::playerMoney) {
        pressButton(*hit, tapSfx);
        co_await host::seconds(1);
        PlatformComponent::Instance(world()).ShowVideo(video_reward::forScreen(*this));
    }
}

// The order matters: ownership comes before price, so an owned item is never answered with the
// shake for too few coins.
bool ShopController::offer(host::Object& item) {
    const ShopItemProperties& properties = item.require<ShopItemProperties>();
    if (world().settings().getInt(settings_keys::shopItem(properties.itemIndex), 0) == 1) return false;
    // A price equal to the balance passes: 300 coins buy an item at 300, while 299 are refused.
    if (availableMoney < properties.itemPrice) {
        refuse(item, properties.itemPrice);
        return false;
    }
    playSfx(tapSfx);
    // The question uses the text of the item's "Name" child, or the object's own name if there is
    // no such label.
    const host::Object* label = item.findChild("Name");
    const auto* shownName = label ? label->get<host::TextMesh>() : nullptr;
    confirmQuestion->text = world().strings().text(
        text_keys::shopConfirm, {shownName ? shownName->text : item.name(), std::to_string(properties.itemPrice)});
    host::log::debug("Shop asks: " + confirmQuestion->text);
    confirmPanel->setActive(true);
    // From here on tapManager treats the next hit as the answer.
    offered_ = item.ref();
    return true;
}

void ShopController::closeOffer() {
    offered_ = {};
    confirmPanel->setActive(false);
}

// The return value tells the caller whether a question was closed; no coins move, as buy() is not
// called.
bool ShopController::closeOpenQuestion() {
    if (!offered_) return false;
    closeOffer();
    return true;
}

bool ShopController::buy(host::Object& item) {
    const ShopItemProperties& properties = item.require<ShopItemProperties>();
    host::SettingsStore& settings = world().settings();
    const std::string key = settings_keys::shopItem(properties.itemIndex);
    // Until the reload one second after a purchase the item can still be hit; it is owned by
    // then and must not be charged again.
    if (settings.getInt(key, 0) == 1) return false;
    // Checked again although offer() did so, because showBalance() can replace availableMoney
    // while the question is open.
    if (availableMoney < properties.itemPrice) {
        refuse(item, properties.itemPrice);
        return false;
    }
    startTask(animateButton(item), "animateButton");
    availableMoney -= properties.itemPrice;
    saveName = key;
    // The charge and the ownership mark go to the store in one batch. With 500 coins and a price
    // of 300 it holds 200 for the balance and 1 under the item's key.
    settings.setMany(host::SettingsBatch().setInt(settings_keys::PlayerMoney, availableMoney).setInt(saveName, 1));
    playSfx(coinsCheckout);
    return true;
}

void ShopController::refuse(host::Object& item, int price) {
    host::log::debug("Not enough coins for " + item.name() + ": " + std::to_string(availableMoney) + " of " +
                     std::to_string(price));
    startTask(cues::shake(world(), item.ref()), "shake");
    playSfx(deniedSfx);
}

// The video reward adds coins straight to the store. Without this reread, the next purchase would
// write back the old copy less the price and wipe out the reward.
void ShopController::showBalance() {
    availableMoney = world().settings().getInt(settings_keys::PlayerMoney, 0);
    playerMoney->text = std::to_string(availableMoney);
}
