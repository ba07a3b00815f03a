// A customer: one scene object tagged "customer", cloned by the level at the entrance.
//
// Its life, in order:
//   creation    hides its bubble and patience bar, draws its order (`Init`) and builds the
//               bubble, then starts walking (`goToSeat`). The level sets `mySeat` and
//               `destination` right after the cloning call returns.
//   arrival     at `destination`.x it shows the bubble and bar and starts draining patience,
//               one unit per second at the level's 50 frames per second.
//   waiting     late in each frame it measures its distance to the dragged plate, candy or side
//               request and raises the matching closeness flag; the dragged thing reads the
//               flags at its release and calls `receiveOrder`, `receiveSideRequest` or
//               `receiveCandy` on the last customer found with the flag set.
//   paying      once the product and the side request are both fulfilled it pays (`settle`).
//   leaving     paid, wronged or out of patience, it walks off to x = 10, frees its seat and
//               is destroyed (`leave`).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/side_request_taker.h"
#include "host/host.h"

class ProductManager;
namespace order_draw {
struct Menu;
}

class CustomerController : public host::Behaviour, public SideRequestTaker {
public:
    static void describe(host::Fields<CustomerController>& f);

    // Mood indexes: entries of `customerMoods`.
    static constexpr std::int32_t Calm = 0, Impatient = 1, Pleased = 2, Angry = 3;

    // --- template data and runtime state, in declaration order ---------------------------------
    float customerPatience = 30.0f;   // patience units; one drains per second of game time
    std::int32_t customerNeeds = 0;   // index into availableProducts; 0 = draw one at creation
    host::ObjectRef positionDummy;    // where the product picture sits in the bubble
    bool showProductIngredientHelpers = true;
    host::AudioClipRef orderIsOkSfx;
    host::AudioClipRef orderIsNotOkSfx;
    host::AudioClipRef receivedSomethingGoodSfx;
    std::vector<host::MaterialRef> customerMoods;  // 0 calm, 1 impatient, 2 pleased, 3 angry
    std::int32_t moodIndex = 0;
    std::int32_t mySeat = 0;          // set by the level
    host::Vec3 destination;           // set by the level; only x is used
    host::ObjectRef gameController;   // tag "GameController"
    host::ObjectRef deliveryPlate;    // tag "serverPlate"
    bool isCloseEnoughToDelivery = false;
    bool isCloseEnoughToCandy = false;
    bool isCloseEnoughToSideRequest = false;
    std::vector<host::ObjectRef> availableProducts;     // templates carrying a ProductManager
    std::vector<host::ObjectRef> availableIngredients;  // entry n - 1 is ingredient ID n
    std::vector<host::ObjectRef> helperIngredientDummies;  // one icon anchor per stack position
    std::vector<host::ObjectRef> availableSideReqs;     // entry n - 1 is side-request ID n
    std::string customerName;
    std::int32_t productIngredients = 0;
    std::vector<std::int32_t> productIngredientsIDs;    // expected IDs, bottom of the stack first
    float currentCustomerPatience = 30.0f;
    bool isOnSeat = false;
    std::int32_t customerSideReq = -1;                  // index into availableSideReqs; -1 none
    bool sideRequestIsFulfilled = false;
    bool mainOrderIsFulfilled = false;
    bool isOnlyAskingForDrink = false;
    host::ObjectRef patienceBarFG;
    host::ObjectRef patienceBarBG;
    bool patienceBarSliderFlag = false;  // asks the next frame step to start the drain
    float creationTime = 0;               // game time at creation
    double heldAtCreation = 0;            // the level's held seconds then: they are not waited
    bool isLeaving = false;
    host::ObjectRef requestBubble;
    host::ObjectRef money3dText;          // floating-text template shown when paying
    host::Vec3 startingPosition;          // its y is the baseline of the walking bob
    host::ObjectRef productImage;
    std::vector<host::ObjectRef> helperIngredients;
    host::ObjectRef sideReq;
    float speed = 3.0f;                   // world units per second
    float timeVariance = 0;               // phase of the walking bob
    float distanceToDelivery = 0;
    float frameDistanceToDelivery = 0;
    float distanceToCandy = 0;
    host::ObjectRef deliveryCandy;
    float distanceToSideRequest = 0;
    float frameDistanceToSideRequest = 0;
    host::ObjectRef deliverySideRequest;
    host::ObjectRef shopUpgrades;         // the upgrades' data (ShopUpgrades): their bonus per order
    // Badges (CueBadge templates) beside the head, so that what its sounds and its face say is
    // also said by a shape: it has sat down, it got the wrong thing, it ran out of patience.
    host::ObjectRef arrivedCue;
    host::ObjectRef wrongCue;
    host::ObjectRef angryCue;

    // --- steps ----------------------------------------------------------------------------------
    void onCreate() override;      // the creation sequence
    void onUpdate() override;      // drain start, mood
    void onLateUpdate() override;  // closeness checks, then the settlement trigger

    // Order generation: draws the order and builds the bubble; called only by the creation
    // sequence.
    void Init();

    // --- arrival, patience and mood -------------------------------------------------------------
    host::Task goToSeat();
    host::Task patienceBar();
    void updateCustomerMood();
    void fillCustomerPatience();

    // --- deliveries -----------------------------------------------------------------------------
    void checkDistanceToDelivery();
    void checkDistanceToCandy();
    void checkDistanceToSideRequest();
    // Compares during the call; keeps no reference to the list.
    void receiveOrder(const std::vector<std::int32_t>& _getOrder);
    void orderIsCorrect();
    void OrderIsIncorrect();
    void receiveSideRequest(std::int32_t _ID) override;  // the 1-based side-request ID
    bool closeToSideRequest() const override { return isCloseEnoughToSideRequest && !isLeaving; }
    bool takesDeliveries() const override { return !isLeaving; }
    const host::Object* requestBubbleObject() const override { return requestBubble.getOrNull(); }
    void receiveCandy();
    // Who takes a released plate, candy or side request: the last of `customers` (in the scene
    // search's order) whose `closeFlag` was raised late in the previous frame and that is not
    // leaving; null when none.
    static CustomerController* lastCloseCustomer(const std::vector<host::Object*>& customers,
                                                 bool CustomerController::*closeFlag);

    // --- paying and leaving ---------------------------------------------------------------------
    void settle();
    host::Task leave();
    host::Task animate(host::ObjectRef _go, float _in, float _out);
    void playSfx(const host::AudioClipRef& _sfx);

private:
    // --- order generation (customer_order.cpp; the draw itself is order_draw's) ---
    order_draw::Menu menu() const;
    void logOrder() const;
    void buildProductPicture();
    void buildSidePicture();
    void buildIngredientIcons();
    // The ordered product's template, or null when the templates cannot supply one.
    const host::Object* orderedProduct() const;
    const ProductManager* orderedProductManager() const;

    // --- helpers ---
    host::Object& need(const host::ObjectRef& ref, const char* field) const;  // names the field
    void walkStep(float phase);  // with calmer motion, on a level line without the bob
    void showCue(const host::ObjectRef& badgeTemplate);
    void drawInFrontOfPassers(bool seated);
    void freeSeat();
    std::int32_t shopBonus();
    double secondsWaited() const;  // since creation, less the time the level was held
};
