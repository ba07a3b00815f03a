#include "customers/candy_mover.h"

#include "common/pointer_rules.h"
#include "common/scene_names.h"
#include "customers/candy_controller.h"
#include "customers/customer_controller.h"

void CandyMover::describe(host::Fields<CandyMover>& f) {
    f.field("canGetDragged", &CandyMover::canGetDragged);
    f.field("_Pos", &CandyMover::_Pos);
}

void CandyMover::onCreate() { canGetDragged = true; }

void CandyMover::onUpdate() {
    if (pointer_rules::pointerHeld(world()) && canGetDragged) followInputPosition();
    if (pointer_rules::pointerReleased(world())) {
        canGetDragged = false;
        CandyController::canDeliverCandy = false;
        checkCorrectPlacement();
    }
}

void CandyMover::followInputPosition() {
    _Pos = pointer_rules::followPointer(world());
    object().setPosition(_Pos);
}

// The last customer found close to the candy (measured late in the last frame) gets it; the
// candy vanishes either way.
void CandyMover::checkCorrectPlacement() {
    const std::vector<host::Object*> customers = world().findAllWithTag(tags::customer);
    if (auto* target = CustomerController::lastCloseCustomer(customers, &CustomerController::isCloseEnoughToCandy)) {
        target->receiveCandy();
        CandyController::availableCandy -= 1;
    }
    world().destroy(object());
}
