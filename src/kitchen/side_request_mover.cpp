#include "kitchen/side_request_mover.h"

#include <optional>

#include "common/pointer_rules.h"
#include "common/scene_names.h"
#include "common/side_request_taker.h"
#include "common/tint_rule.h"
#include "kitchen/coffee_maker_controller.h"
#include "kitchen/ingredients_controller.h"
#include "kitchen/side_requests_controller.h"

using host::ObjectRef;

void SideRequestMover::describe(host::Fields<SideRequestMover>& f) {
    f.field("sideReqID", &SideRequestMover::sideReqID);
    f.state("needsProcess", &SideRequestMover::needsProcess);
    f.state("processFlag", &SideRequestMover::processFlag);
    f.state("isProcessed", &SideRequestMover::isProcessed);
    f.state("isProcessing", &SideRequestMover::isProcessing);
    f.state("isFinished", &SideRequestMover::isFinished);
    f.state("processorTag", &SideRequestMover::processorTag);
    f.field("beforeAfterMat", &SideRequestMover::beforeAfterMat);
    f.state("processorMachine", &SideRequestMover::processorMachine);
    f.state("target", &SideRequestMover::target);
    f.state("canGetDragged", &SideRequestMover::canGetDragged);
    f.field("minDeliveryDistance", &SideRequestMover::minDeliveryDistance);
    f.state("hitInfo", &SideRequestMover::hitInfo);
    f.state("ray", &SideRequestMover::ray);
    f.state("tmpPos", &SideRequestMover::tmpPos);
    f.state("myDistance", &SideRequestMover::myDistance);
    f.state("_Pos", &SideRequestMover::_Pos);
    f.field("puffTemplate", &SideRequestMover::puffTemplate);
}

// Runs inside the cloning call, before the source hands over its values.
void SideRequestMover::onCreate() {
    isFinished = false;
    host::Object* machineObject = world().findWithTag(tags::coffeeMaker);
    processorMachine = machineObject ? machineObject->ref() : ObjectRef();
    target = processorMachine;
    canGetDragged = true;
    minDeliveryDistance = 1.0f;
}

void SideRequestMover::onUpdate() {
    if (tap_hand::holds(object())) {
        if (std::optional<tap_hand::Place> place = tap_hand::placingTap(world(), object())) dropOn(*place);
        return;
    }
    const bool released = pointer_rules::pointerReleased(world());
    if (pointer_rules::pointerHeld(world()) && canGetDragged) followInputPosition();
    if (released && !needsProcess && !isFinished) {
        canGetDragged = false;
        SideRequestsController::canDeliverSideRequest = false;
        if (!heldForATap()) dropOn(placeInReach());
    }
    if (released && needsProcess && !isFinished && !processFlag) {
        canGetDragged = false;
        if (!heldForATap()) dropOn(placeInReach());
    }
    if (!needsProcess) return;
    if (isProcessed && !IngredientsController::itemIsInHand) manageSecondDrag();
    // Only this drink in the hand tints the machine: a prepared drink resting on it must not
    // grey it whenever something else is held.
    bool held = canGetDragged || is(ItemState::HeldSideRequest);
    if (target && held && (!processFlag || isProcessed)) changeTargetsColor(target);
}

// --- where a released side request went ------------------------------------------------------------

// A drink in the hand reaches the last customer found close to it (late in the last frame); a
// raw one reaches the coffee maker strictly nearer than the reach.
tap_hand::Place SideRequestMover::placeInReach() const {
    using tap_hand::PlaceKind;
    if (is(ItemState::HeldSideRequest)) {
        host::Object* chosen = nullptr;
        for (host::Object* o : world().findAllWithTag(tags::customer))
            if (auto* t = o->get<SideRequestTaker>(); t && t->closeToSideRequest()) chosen = o;
        return chosen ? tap_hand::Place{PlaceKind::Customer, chosen} : tap_hand::Place{};
    }
    if (target && withinReachOf(target)) return {PlaceKind::CoffeeMaker, &*target};
    return {};
}

// The one decision for a side request, however it came.
void SideRequestMover::dropOn(const tap_hand::Place& place) {
    using tap_hand::PlaceKind;
    SideRequestTaker* customer =
        place.kind == PlaceKind::Customer && place.object ? place.object->get<SideRequestTaker>() : nullptr;
    if (!needsProcess)
        checkCorrectPlacement(customer);
    else if (!processFlag)
        checkCorrectPlacementOnProcessor(place.kind == PlaceKind::CoffeeMaker);
    else if (isProcessed)
        handOverPrepared(customer);
}

CoffeeMakerController& SideRequestMover::machine() const {
    return processorMachine->require<CoffeeMakerController>();
}

// --- a ready side request ------------------------------------------------------------------------

void SideRequestMover::checkCorrectPlacement(SideRequestTaker* customer) {
    if (!customer) {
        vanish();  // nobody took it
        return;
    }
    customer->receiveSideRequest(sideReqID);
    world().destroy(object());
}

// --- a raw side request and the coffee maker ---------------------------------------------------------

void SideRequestMover::checkCorrectPlacementOnProcessor(bool onMachine) {
    const bool empty = target->require<CoffeeMakerController>().isEmpty;
    if (!onMachine) {
        vanish();
        tint_rule::setColour(*target, tint_rule::cleared);
    } else if (putOnMachine(empty, processingSpot)) {
        object().setLocalScale(object().localScale() / 1.5f);
        startTask(processRawSideReq(), "processRawSideReq");
    } else {
        tint_rule::setColour(*target, tint_rule::cleared);  // no longer held over it
    }
    if (empty) isFinished = true;  // dropped on a busy machine it is gone before it is looked at again
}

host::Task SideRequestMover::processRawSideReq() {
    processFlag = true;
    isProcessed = false;
    isProcessing = true;
    const float processSeconds = CoffeeMakerController::processTimer;
    {
        CoffeeMakerController& m = machine();
        m.isOn = true;
        m.isEmpty = false;
        m.playSfx();
    }

    float t = 0;
    do {
        t += world().time().deltaTime() * (1.0f / processSeconds);
        co_await host::nextFrame();
    } while (t < 1);

    isProcessed = true;
    isProcessing = false;
    // The name keeps its raw suffix: a press on a source can never pick up a prepared one.
    setState(ItemState::WaitingSideRequest);
    machine().isOn = false;
    setMaterial(beforeAfterMat.at(1));
    target = ObjectRef();
    machine().showReadyCue();
}

// --- the second drag of a prepared side request ----------------------------------------------------

void SideRequestMover::manageSecondDrag() {
    if (!pickedUpByPress(ItemState::WaitingSideRequest)) return;
    target = ObjectRef();
    startTask(followInputTimeIndependent(), "followInputTimeIndependent");
}

void SideRequestMover::freeMachine() {
    machine().isEmpty = true;
    tint_rule::setColour(*processorMachine, tint_rule::cleared);
}

host::Task SideRequestMover::followInputTimeIndependent() {
    while (IngredientsController::itemIsInHand || !target) {
        setState(ItemState::HeldSideRequest);
        SideRequestsController::canDeliverSideRequest = true;
        followPointerAgain();
        if (pointer_rules::pointerReleased(world())) {
            if (heldForATap())
                SideRequestsController::canDeliverSideRequest = false;
            else
                dropOn(placeInReach());
            co_return;
        }
        co_await host::nextFrame();
    }
}

void SideRequestMover::handOverPrepared(SideRequestTaker* customer) {
    SideRequestsController::canDeliverSideRequest = false;
    if (customer) {
        customer->receiveSideRequest(sideReqID);
        freeMachine();
        world().destroy(object(), 0.05);
        return;
    }
    if (world().findAllWithTag(tags::customer).empty()) {
        freeMachine();
        world().destroy(object());
        return;
    }
    // Nobody took it: back onto the machine, still prepared (not where processing put it).
    setState(ItemState::WaitingSideRequest);
    tint_rule::setColour(*processorMachine, tint_rule::cleared);
    target = processorMachine;
    object().setParent(&*processorMachine, true);
    object().setPosition(processorMachine->position() + returnSpot);
}
