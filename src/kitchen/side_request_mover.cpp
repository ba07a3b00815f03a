#include "kitchen/side_request_mover.h"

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
    f.field("needsProcess", &SideRequestMover::needsProcess);
    f.field("processFlag", &SideRequestMover::processFlag);
    f.field("isProcessed", &SideRequestMover::isProcessed);
    f.field("isProcessing", &SideRequestMover::isProcessing);
    f.field("isFinished", &SideRequestMover::isFinished);
    f.field("processorTag", &SideRequestMover::processorTag);
    f.field("beforeAfterMat", &SideRequestMover::beforeAfterMat);
    f.field("processorMachine", &SideRequestMover::processorMachine);
    f.field("target", &SideRequestMover::target);
    f.field("canGetDragged", &SideRequestMover::canGetDragged);
    f.field("minDeliveryDistance", &SideRequestMover::minDeliveryDistance);
    f.field("hitInfo", &SideRequestMover::hitInfo);
    f.field("ray", &SideRequestMover::ray);
    f.field("tmpPos", &SideRequestMover::tmpPos);
    f.field("myDistance", &SideRequestMover::myDistance);
    f.field("_Pos", &SideRequestMover::_Pos);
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
    const bool released = pointer_rules::pointerReleased(world());
    if (pointer_rules::pointerHeld(world()) && canGetDragged) followInputPosition();
    if (released && !needsProcess && !isFinished) {
        canGetDragged = false;
        SideRequestsController::canDeliverSideRequest = false;
        checkCorrectPlacement();
    }
    if (released && needsProcess && !isFinished && !processFlag) {
        canGetDragged = false;
        checkCorrectPlacementOnProcessor();
    }
    if (!needsProcess) return;
    if (isProcessed && !IngredientsController::itemIsInHand) manageSecondDrag();
    // Only this drink in the hand tints the machine: a prepared drink resting on it must not
    // grey it whenever something else is held.
    bool held = canGetDragged || is(ItemState::HeldSideRequest);
    if (target && held && (!processFlag || isProcessed)) changeTargetsColor(target);
}

CoffeeMakerController& SideRequestMover::machine() const {
    return processorMachine->require<CoffeeMakerController>();
}

// --- a ready side request ------------------------------------------------------------------------

void SideRequestMover::checkCorrectPlacement() {
    SideRequestTaker* customer = SideRequestTaker::lastClose(world().findAllWithTag(tags::customer));
    if (!customer) {
        vanish();  // nobody took it
        return;
    }
    customer->receiveSideRequest(sideReqID);
    world().destroy(object());
}

// --- a raw side request and the coffee maker ---------------------------------------------------------

void SideRequestMover::checkCorrectPlacementOnProcessor() {
    const bool empty = target->require<CoffeeMakerController>().isEmpty;
    if (putOnMachine(empty, processingSpot)) {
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
            std::vector<host::Object*> customers = world().findAllWithTag(tags::customer);
            if (customers.empty()) {
                freeMachine();
                SideRequestsController::canDeliverSideRequest = false;
                world().destroy(object());
                co_return;
            }
            if (SideRequestTaker* customer = SideRequestTaker::lastClose(customers)) {
                customer->receiveSideRequest(sideReqID);
                freeMachine();
                SideRequestsController::canDeliverSideRequest = false;
                world().destroy(object(), 0.05);
                co_return;
            }
            // Nobody close: back onto the machine, still prepared (not where processing put it).
            setState(ItemState::WaitingSideRequest);
            tint_rule::setColour(*processorMachine, tint_rule::cleared);
            SideRequestsController::canDeliverSideRequest = false;
            target = processorMachine;
            object().setParent(&*processorMachine, true);
            object().setPosition(processorMachine->position() + returnSpot);
        }
        co_await host::nextFrame();
    }
}
