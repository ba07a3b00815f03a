#include "customers/candy_mover.h"

#include <optional>
#include <vector>

#include "common/pointer_rules.h"
#include "common/scene_names.h"
#include "customers/candy_controller.h"
#include "customers/customer_controller.h"

void CandyMover::describe(host::Fields<CandyMover>& f) {
    f.state("canGetDragged", &CandyMover::canGetDragged);
    f.state("_Pos", &CandyMover::_Pos);
}

void CandyMover::onCreate() { canGetDragged = true; }

void CandyMover::onUpdate() {
    if (tap_hand::holds(object())) {
        if (std::optional<tap_hand::Place> place = tap_hand::placingTap(world(), object())) dropOn(*place);
        return;
    }
    if (pointer_rules::pointerHeld(world()) && canGetDragged) followInputPosition();
    if (pointer_rules::pointerReleased(world()) && canGetDragged) {
        canGetDragged = false;
        CandyController::canDeliverCandy = false;
        if (tap_hand::releaseHolds(world(), takenFrom))
            tap_hand::hold(object(), takenFrom.holdSpot());
        else
            dropOn(placeInReach());
    }
}

void CandyMover::followInputPosition() {
    if (!tap_hand::dragsFollow()) return;
    _Pos = pointer_rules::followPointer(world());
    object().setPosition(_Pos);
}

// The last customer found close to the candy (measured late in the last frame).
tap_hand::Place CandyMover::placeInReach() const {
    const std::vector<host::Object*> customers = world().findAllWithTag(tags::customer);
    if (auto* c = CustomerController::lastCloseCustomer(customers, &CustomerController::isCloseEnoughToCandy))
        return {tap_hand::PlaceKind::Customer, &c->object()};
    return {};
}

// The one decision for a candy, however it came: a customer takes it and the stock goes down by
// one; the candy vanishes either way.
void CandyMover::dropOn(const tap_hand::Place& place) {
    auto* customer = place.kind == tap_hand::PlaceKind::Customer && place.object
                         ? place.object->get<CustomerController>()
                         : nullptr;
    if (customer) {
        customer->receiveCandy();
        CandyController::availableCandy -= 1;
    }
    world().destroy(object());
}
