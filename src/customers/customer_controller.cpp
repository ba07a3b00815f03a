// A customer from the door to the door. Sections, in the order a customer lives them:
//   creation            on cloning: hide the bubble and bars, find the level's objects
//   order generation    Init(), in customer_order.cpp: product, side request, bubble
//                       pictures and ingredient icons
//   arrival, patience   goToSeat(), patienceBar(), mood and candy refill
//   deliveries          late each frame: closeness to the dragged plate, candy or drink;
//                       receiveOrder / receiveSideRequest / receiveCandy
//   paying and leaving  settle(), leave(), freeing the seat, animate()
#include "customers/customer_controller.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "common/coin_math.h"
#include "common/cues.h"
#include "common/level_state.h"
#include "common/player_preferences.h"
#include "common/pointer_rules.h"
#include "common/scene_names.h"
#include "common/seat_keeper.h"
#include "common/settings_keys.h"
#include "common/shop_upgrades.h"
#include "common/text_mesh_controller.h"
#include "common/tint_rule.h"
#include "customers/candy_controller.h"
#include "customers/payment_rule.h"
#include "customers/plate_controller.h"
#include "customers/product_manager.h"
#include "kitchen/product_mover.h"
#include "kitchen/side_request_mover.h"
#include "kitchen/side_requests_controller.h"

namespace {

constexpr float kPlateReach = 1.0f;        // body or bubble to the dragged plate
constexpr float kCandyReach = 2.0f;        // body to the dragged candy
constexpr float kSideRequestReach = 2.0f;  // body or bubble to the dragged side request
constexpr float kExitX = 10.0f;            // where a leaving customer is gone
constexpr host::Vec3 kPaymentAboveHead{0, 1.1f, -0.8f};
constexpr host::Vec3 kCueBesideHead{-0.85f, 0.75f, -0.6f};  // clear of the bubble and the bar

host::ObjectRef refOf(host::Object* o) { return o ? o->ref() : host::ObjectRef(); }

bool missingOrDestroyed(const host::ObjectRef& r) { return !r || r->isDestroyed(); }

}  // namespace

void CustomerController::describe(host::Fields<CustomerController>& f) {
    using C = CustomerController;
    f.field("customerPatience", &C::customerPatience);
    f.field("customerNeeds", &C::customerNeeds);
    f.field("positionDummy", &C::positionDummy);
    f.field("showProductIngredientHelpers", &C::showProductIngredientHelpers);
    f.field("orderIsOkSfx", &C::orderIsOkSfx);
    f.field("orderIsNotOkSfx", &C::orderIsNotOkSfx);
    f.field("receivedSomethingGoodSfx", &C::receivedSomethingGoodSfx);
    f.field("customerMoods", &C::customerMoods);
    f.state("moodIndex", &C::moodIndex);
    f.state("mySeat", &C::mySeat);
    f.field("destination", &C::destination);
    f.state("gameController", &C::gameController);
    f.state("deliveryPlate", &C::deliveryPlate);
    f.state("isCloseEnoughToDelivery", &C::isCloseEnoughToDelivery);
    f.state("isCloseEnoughToCandy", &C::isCloseEnoughToCandy);
    f.state("isCloseEnoughToSideRequest", &C::isCloseEnoughToSideRequest);
    f.field("availableProducts", &C::availableProducts);
    f.field("availableIngredients", &C::availableIngredients);
    f.field("helperIngredientDummies", &C::helperIngredientDummies);
    f.field("availableSideReqs", &C::availableSideReqs);
    f.state("customerName", &C::customerName);
    f.state("productIngredients", &C::productIngredients);
    f.state("productIngredientsIDs", &C::productIngredientsIDs);
    f.state("currentCustomerPatience", &C::currentCustomerPatience);
    f.state("isOnSeat", &C::isOnSeat);
    f.state("customerSideReq", &C::customerSideReq);
    f.state("sideRequestIsFulfilled", &C::sideRequestIsFulfilled);
    f.state("mainOrderIsFulfilled", &C::mainOrderIsFulfilled);
    f.state("isOnlyAskingForDrink", &C::isOnlyAskingForDrink);
    f.field("patienceBarFG", &C::patienceBarFG);
    f.field("patienceBarBG", &C::patienceBarBG);
    f.state("patienceBarSliderFlag", &C::patienceBarSliderFlag);
    f.state("creationTime", &C::creationTime);
    f.state("isLeaving", &C::isLeaving);
    f.field("requestBubble", &C::requestBubble);
    f.field("money3dText", &C::money3dText);
    f.state("startingPosition", &C::startingPosition);
    f.state("productImage", &C::productImage);
    f.state("helperIngredients", &C::helperIngredients);
    f.state("sideReq", &C::sideReq);
    f.field("speed", &C::speed);
    f.state("timeVariance", &C::timeVariance);
    f.state("distanceToDelivery", &C::distanceToDelivery);
    f.state("frameDistanceToDelivery", &C::frameDistanceToDelivery);
    f.state("distanceToCandy", &C::distanceToCandy);
    f.state("deliveryCandy", &C::deliveryCandy);
    f.state("distanceToSideRequest", &C::distanceToSideRequest);
    f.state("frameDistanceToSideRequest", &C::frameDistanceToSideRequest);
    f.state("deliverySideRequest", &C::deliverySideRequest);
    f.field("shopUpgrades", &C::shopUpgrades);
    f.field("arrivedCue", &C::arrivedCue);
    f.field("wrongCue", &C::wrongCue);
    f.field("angryCue", &C::angryCue);
}

// --- creation ------------------------------------------------------------------------------------

void CustomerController::onCreate() {
    need(requestBubble, "requestBubble").setActive(false);
    need(patienceBarFG, "patienceBarFG").setActive(false);
    need(patienceBarBG, "patienceBarBG").setActive(false);

    isCloseEnoughToDelivery = isCloseEnoughToCandy = isCloseEnoughToSideRequest = false;
    sideRequestIsFulfilled = mainOrderIsFulfilled = isOnlyAskingForDrink = false;
    isOnSeat = isLeaving = false;
    moodIndex = Calm;
    customerSideReq = -1;
    currentCustomerPatience = customerPatience;

    creationTime = world().time().time();
    heldAtCreation = levelState.heldSeconds;
    startingPosition = object().position();
    gameController = refOf(world().findWithTag(tags::gameController));
    deliveryPlate = refOf(world().findWithTag(tags::serverPlate));

    Init();
    startTask(goToSeat(), "goToSeat");
}

host::Object& CustomerController::need(const host::ObjectRef& ref, const char* field) const {
    if (!ref) throw std::runtime_error(std::string(field) + " is not set or its object is gone");
    return *ref;
}

// --- the ordered product (the order itself: customer_order.cpp) -------------------------------

const host::Object* CustomerController::orderedProduct() const {
    if (customerNeeds < 0 || std::size_t(customerNeeds) >= availableProducts.size()) return nullptr;
    return availableProducts[std::size_t(customerNeeds)].getOrNull();
}

const ProductManager* CustomerController::orderedProductManager() const {
    const host::Object* product = orderedProduct();
    return product ? product->get<ProductManager>() : nullptr;
}

// --- arrival, patience and mood ------------------------------------------------------------------

// One step of walking right with a bob around a line 0.25 below the entrance height.
void CustomerController::walkStep(float phase) {
    host::Time& time = world().time();
    host::Vec3 p = object().position();
    p.x += time.deltaTime() * speed;
    const float bob = player_preferences::calmMotion ? 0 : std::sin((time.time() + phase) * 10.0f) * 0.125f;
    p.y = startingPosition.y - 0.25f + bob;
    object().setPosition(p);
}

// Customers walk in and out along the seats' line at one depth: a seated one draws over those
// passing it, so they pass behind it instead of through it.
void CustomerController::drawInFrontOfPassers(bool seated) {
    if (auto* body = object().get<host::Renderer>()) body->sortingOrder = seated ? 1 : 0;
}

// Its first pass runs during creation, before the level has set `destination`; coming in at
// x = -11 that pass never arrives.
host::Task CustomerController::goToSeat() {
    timeVariance = world().random().value();
    while (!isOnSeat) {
        walkStep(timeVariance);
        if (object().position().x >= destination.x) {
            isOnSeat = true;
            drawInFrontOfPassers(true);
            patienceBarSliderFlag = true;
            need(requestBubble, "requestBubble").setActive(true);
            need(patienceBarFG, "patienceBarFG").setActive(true);
            need(patienceBarBG, "patienceBarBG").setActive(true);
            showCue(arrivedCue);
            co_return;
        }
        co_await host::nextFrame();
    }
}

void CustomerController::onUpdate() {
    if (patienceBarSliderFlag) startTask(patienceBar(), "patienceBar");
    updateCustomerMood();
}

// 0.02 units per frame at the target frame rate: one unit per second of game time at 50 fps.
host::Task CustomerController::patienceBar() {
    patienceBarSliderFlag = false;
    for (;;) {
        if (currentCustomerPatience <= 0) {
            host::Object& fg = need(patienceBarFG, "patienceBarFG");
            if (auto* r = fg.get<host::Renderer>()) r->enabled = false;
            if (!isLeaving) showCue(angryCue);  // one served and on its way out is not angry
            startTask(leave(), "leave");
            co_return;
        }
        host::Time& time = world().time();
        float frames = time.deltaTime() * float(time.targetFrameRate());
        currentCustomerPatience -= 0.02f * frames;
        host::Object& fg = need(patienceBarFG, "patienceBarFG");
        host::Vec3 scale = fg.localScale();
        scale.x -= (0.02f / customerPatience) * frames;
        fg.setLocalScale(scale);
        host::Vec3 p = fg.position();
        p.y -= (0.021f / customerPatience) * frames;  // 1.05 units over a full drain
        fg.setPosition(p);
        co_await host::nextFrame();
    }
}

void CustomerController::updateCustomerMood() {
    if (!isLeaving) moodIndex = currentCustomerPatience <= 0.5f * customerPatience ? Impatient : Calm;
    if (moodIndex < 0 || std::size_t(moodIndex) >= customerMoods.size())
        throw std::runtime_error("customerMoods has no material for mood " + std::to_string(moodIndex) + " (" +
                                 std::to_string(customerMoods.size()) + " listed)");
    // Assigned anew each frame, which also drops last frame's closeness tint.
    object().require<host::Renderer>().setSharedMaterial(customerMoods[std::size_t(moodIndex)]);
}

void CustomerController::fillCustomerPatience() {
    currentCustomerPatience = customerPatience;
    host::Object& fg = need(patienceBarFG, "patienceBarFG");
    host::Vec3 scale = fg.localScale();
    fg.setLocalScale({1, scale.y, scale.z});
    host::Vec3 p = fg.localPosition();
    fg.setLocalPosition({0, p.y, p.z});
}

// --- deliveries ----------------------------------------------------------------------------------

// Measured late in the frame, after everything has moved; the dragged things read the flags
// at their release in the next frame.
void CustomerController::onLateUpdate() {
    if (isLeaving) {
        // A customer on its way out takes nothing more: what is dropped on it goes back.
        isCloseEnoughToDelivery = isCloseEnoughToCandy = isCloseEnoughToSideRequest = false;
        return;
    }
    if (PlateController::canDeliverOrder) checkDistanceToDelivery();
    if (CandyController::canDeliverCandy) checkDistanceToCandy();
    if (SideRequestsController::canDeliverSideRequest && customerSideReq != -1) checkDistanceToSideRequest();
    if (sideRequestIsFulfilled && mainOrderIsFulfilled) settle();
}

void CustomerController::checkDistanceToDelivery() {
    host::Object* plate = deliveryPlate.getOrNull();
    if (!plate) return;
    distanceToDelivery = host::Vec3::distance(object().position(), plate->position());
    frameDistanceToDelivery = host::Vec3::distance(need(requestBubble, "requestBubble").position(), plate->position());
    isCloseEnoughToDelivery = distanceToDelivery < kPlateReach || frameDistanceToDelivery < kPlateReach;
    tint_rule::showReach(object(), isCloseEnoughToDelivery);
}

void CustomerController::checkDistanceToCandy() {
    if (missingOrDestroyed(deliveryCandy)) deliveryCandy = refOf(world().findWithTag(tags::deliveryCandy));
    host::Object* candy = deliveryCandy.getOrNull();
    if (!candy) return;
    distanceToCandy = host::Vec3::distance(object().position(), candy->position());
    isCloseEnoughToCandy = distanceToCandy < kCandyReach;
    tint_rule::showReach(object(), isCloseEnoughToCandy);
}

void CustomerController::checkDistanceToSideRequest() {
    if (missingOrDestroyed(deliverySideRequest))
        deliverySideRequest = refOf(world().findWithTag(tags::deliverySideRequest));
    host::Object* item = deliverySideRequest.getOrNull();
    if (!item) return;
    distanceToSideRequest = host::Vec3::distance(object().position(), item->position());
    frameDistanceToSideRequest = host::Vec3::distance(need(requestBubble, "requestBubble").position(), item->position());
    isCloseEnoughToSideRequest = distanceToSideRequest < kSideRequestReach || frameDistanceToSideRequest < kSideRequestReach;
    tint_rule::showReach(object(), isCloseEnoughToSideRequest);
}

CustomerController* CustomerController::lastCloseCustomer(const std::vector<host::Object*>& customers,
                                                          bool CustomerController::*closeFlag) {
    CustomerController* chosen = nullptr;
    for (host::Object* o : customers)
        if (auto* c = o->get<CustomerController>(); c && !c->isLeaving && c->*closeFlag) chosen = c;
    return chosen;
}

// Position by position: the stacking order matters.
void CustomerController::receiveOrder(const std::vector<std::int32_t>& _getOrder) {
    if (_getOrder != productIngredientsIDs)
        OrderIsIncorrect();
    else
        orderIsCorrect();
}

void CustomerController::orderIsCorrect() {
    host::log::debug("Order is correct.");
    if (customerSideReq == -1) {
        settle();
        return;
    }
    if (auto* picture = productImage.getOrNull())
        if (auto* r = picture->get<host::Renderer>()) r->enabled = false;
    for (auto& icon : helperIngredients)
        if (icon)
            if (auto* r = icon->get<host::Renderer>()) r->enabled = false;
    mainOrderIsFulfilled = true;
    playSfx(receivedSomethingGoodSfx);
}

void CustomerController::OrderIsIncorrect() {
    host::log::debug("Order is not correct.");
    moodIndex = Angry;
    playSfx(orderIsNotOkSfx);
    showCue(wrongCue);
    startTask(leave(), "leave");  // already leaving: only the mood and the sound change
}

void CustomerController::receiveSideRequest(std::int32_t _ID) {
    host::log::debug(object().name() + " received a side-request, ID: " + std::to_string(_ID - 1) +
                     " - Original request ID was: " + std::to_string(customerSideReq));
    if (_ID - 1 != customerSideReq) {
        OrderIsIncorrect();
        return;
    }
    if (auto* picture = sideReq.getOrNull())
        if (auto* r = picture->get<host::Renderer>()) r->enabled = false;
    playSfx(receivedSomethingGoodSfx);
    sideRequestIsFulfilled = true;
}

void CustomerController::receiveCandy() {
    host::log::debug(object().name() + " received a candy!");
    playSfx(receivedSomethingGoodSfx);
    fillCustomerPatience();
}

// --- paying and leaving --------------------------------------------------------------------------

std::int32_t CustomerController::shopBonus() {
    const host::Object* data = shopUpgrades.getOrNull();
    const auto* upgrades = data ? data->get<ShopUpgrades>() : nullptr;
    if (!upgrades) {
        host::log::error(customerName + ": shopUpgrades is not set or has no ShopUpgrades; it pays no upgrade bonus");
        return 0;
    }
    return upgrades->ownedBonus(world().settings());
}

double CustomerController::secondsWaited() const {
    return double(world().time().time() - creationTime) - (levelState.heldSeconds - heldAtCreation);
}

// The time bonus counts from creation, so walking in costs bonus and candy does not raise it.
void CustomerController::settle() {
    moodIndex = Pleased;
    const ProductManager* product = orderedProductManager();
    const std::int64_t payment = payment_rule::payment(
        {product ? product->price : 0, customerPatience, secondsWaited(), shopBonus()});
    levelState.totalMoneyMade = coin_math::saturatingAdd(levelState.totalMoneyMade, payment);
    // Above the head, in front of everything of the customer, in the trash cost's form.
    TextMeshController::show(world(), money3dText, object().position() + kPaymentAboveHead,
                             TextMeshController::moneyText(payment), customerName + ".money3dText");
    host::log::debug("FinalMoney: " + std::to_string(payment));
    playSfx(orderIsOkSfx);
    startTask(leave(), "leave");  // its first step sets isLeaving at once
}

host::Task CustomerController::leave() {
    if (isLeaving) co_return;
    isLeaving = true;
    drawInFrontOfPassers(false);
    startTask(animate(patienceBarBG, 0.7f, 0.8f), "animate");
    co_await host::seconds(0.3);
    startTask(animate(requestBubble, 0.75f, 0.95f), "animate");
    co_await host::seconds(0.4);
    while (object().position().x < kExitX) {
        walkStep(0);
        if (object().position().x >= kExitX) {
            freeSeat();
            world().destroy(object());
            co_return;
        }
        co_await host::nextFrame();
    }
}

void CustomerController::freeSeat() {
    host::Object* controllerObject = gameController.getOrNull();
    auto* level = controllerObject ? controllerObject->get<SeatKeeper>() : nullptr;
    if (!level) {
        host::log::error(customerName + ": no MainGameController (tag \"GameController\") to free seat " +
                         std::to_string(mySeat) + " on");
        return;
    }
    if (mySeat < 0 || std::size_t(mySeat) >= level->seatIsFree().size()) {
        host::log::error(customerName + ": seat " + std::to_string(mySeat) + " is not one of the level's " +
                         std::to_string(level->seatIsFree().size()) + " seats");
        return;
    }
    level->seatIsFree()[std::size_t(mySeat)] = true;
}

void CustomerController::showCue(const host::ObjectRef& badgeTemplate) {
    cues::badge(world(), badgeTemplate, &object(), kCueBesideHead);
}

// A pop to `_out` in about 0.1 s, then a shrink to nothing in about 0.5 s; only local x scale.
// With calmer motion there is no pop: it is simply gone.
host::Task CustomerController::animate(host::ObjectRef _go, float _in, float _out) {
    if (player_preferences::calmMotion) {
        _go->setActive(false);
        co_return;
    }
    auto setScaleX = [&](float x) {
        host::Vec3 s = _go->localScale();
        _go->setLocalScale({x, s.y, s.z});
    };
    float t = 0;
    do {
        t += world().time().deltaTime() * 10.0f;
        setScaleX(host::smoothStep(_in, _out, t));
        co_await host::nextFrame();
    } while (t <= 1);
    if (_go->localScale().x < _out) co_return;
    for (float r = 0; r <= 1;) {
        r += world().time().deltaTime() * 2.0f;
        setScaleX(host::smoothStep(_out, 0.01f, r));
        if (_go->localScale().x <= 0.01f) _go->setActive(false);
        co_await host::nextFrame();
    }
}

// A customer without an audio source still pays and leaves; the missing source is reported.
void CustomerController::playSfx(const host::AudioClipRef& _sfx) {
    auto* source = object().get<host::AudioSource>();
    if (!source) {
        host::log::error(customerName + " has no AudioSource to play its sounds on");
        return;
    }
    pointer_rules::playIfIdle(*source, _sfx);
}
