#include "customers/candy_controller.h"

#include <stdexcept>
#include <string>

#include "common/coin_math.h"
#include "common/level_state.h"
#include "common/pointer_rules.h"
#include "common/scene_names.h"
#include "common/tap_hand.h"
#include "common/text_mesh_controller.h"
#include "customers/candy_mover.h"
#include "kitchen/ingredients_controller.h"

void CandyController::describe(host::Fields<CandyController>& f) {
    f.classWideState("canDeliverCandy", &canDeliverCandy);
    f.classWideState("availableCandy", &availableCandy);
    f.field("candyPrice", &CandyController::candyPrice);
    f.field("candyGO", &CandyController::candyGO);
    f.field("ingameCandyIcon", &CandyController::ingameCandyIcon);
    f.field("availableCandyText", &CandyController::availableCandyText);
    f.field("buyMoreCandyBtn", &CandyController::buyMoreCandyBtn);
    f.field("moneyText", &CandyController::moneyText);
    f.field("delayTime", &CandyController::delayTime);
    f.state("canCreate", &CandyController::canCreate);
    f.state("canBuyCandy", &CandyController::canBuyCandy);
    f.field("itemPick", &CandyController::itemPick);
    f.field("checkout", &CandyController::checkout);
    f.state("hitInfo", &CandyController::hitInfo);
    f.state("ray", &CandyController::ray);
}

void CandyController::onCreate() {
    canDeliverCandy = false;
    canCreate = true;
    canBuyCandy = false;
    availableCandy = PackSize;
}

void CandyController::onStart() {
    if (!levelState.canUseCandy) object().setActive(false);
}

void CandyController::onUpdate() {
    managePlayerDrag();
    updateAvailableCandies();
    updateCandyIcon();
}

// Only the pressed object's tag counts here, not its name.
void CandyController::managePlayerDrag() {
    host::Object* pressed = pointer_rules::pressedObject(world(), ray, hitInfo);
    if (!pressed) return;
    if (pressed->compareTag(tags::candy) && !IngredientsController::itemIsInHand && availableCandy >= 1) createCandy();
    // A pack is bought only when the balance covers its price, so a purchase never takes the
    // balance below 0 whatever the candy costs.
    if (pressed->compareTag(tags::buyMoreCandy) && levelState.totalMoneyMade >= packPrice()) buyMoreCandy();
}

void CandyController::buyMoreCandy() {
    host::log::debug("Bought 5 candy!");
    availableCandy += PackSize;
    levelState.totalMoneyMade = coin_math::saturatingAdd(levelState.totalMoneyMade, -std::int64_t(packPrice()));
    playSfx(checkout);
    TextMeshController::show(world(), moneyText, object().position() + host::Vec3{3, 0, 0},
                             "-$" + std::to_string(packPrice()), object().name() + ".moneyText");
}

// Taking a candy does not touch the stock; only a delivered one does.
void CandyController::createCandy() {
    if (!canCreate || levelState.gameIsFinished) return;
    host::Object& candy = world().instantiate(need(candyGO, "candyGO"), object().position() + host::Vec3{0, 0, -1},
                                              host::Quat::euler(180, 180, 0));
    candy.setName(names::deliveryCandy);
    candy.setTag(tags::deliveryCandy);
    canDeliverCandy = true;
    if (auto* collider = candy.get<host::Collider>()) collider->enabled = false;  // picks pass through it
    candy.setLocalScale({1.3f, 1.3f, 0.001f});
    candy.require<CandyMover>().takenFrom = tap_hand::areaOf(world(), object());
    playSfx(itemPick);
    canCreate = false;
    IngredientsController::itemIsInHand = true;  // cleared by the ingredient sources at the release
    startTask(reactivate(), "reactivate");
}

// The stock's text is made again only when the stock changes.
void CandyController::updateAvailableCandies() {
    if (shownStock_ != availableCandy) {
        need(availableCandyText, "availableCandyText").require<host::TextMesh>().text = "x" + std::to_string(availableCandy);
        shownStock_ = availableCandy;
    }
    need(buyMoreCandyBtn, "buyMoreCandyBtn").setActive(canBuyCandy);
}

// Runs after the stock display, so the buy button follows the stock one frame later.
void CandyController::updateCandyIcon() {
    canBuyCandy = availableCandy < 1;
    need(ingameCandyIcon, "ingameCandyIcon").require<host::Renderer>().material().color.a = canBuyCandy ? 0.5f : 1.0f;
}

host::Task CandyController::reactivate() {
    co_await host::seconds(levelState.handSeconds(delayTime));
    canCreate = true;
}

void CandyController::playSfx(const host::AudioClipRef& _sfx) {
    pointer_rules::playIfIdle(object().require<host::AudioSource>(), _sfx);
}

host::Object& CandyController::need(const host::ObjectRef& ref, const char* field) const {
    if (!ref) throw std::runtime_error(std::string(field) + " is not set or its object is gone");
    return *ref;
}
