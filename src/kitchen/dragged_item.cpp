/*
 * Moves a held item with the pointer, tints the target it nears, and settles it on a machine or
 * removes it. A second drag begins in pickedUpByPress, which sets the shared
 * levelState.itemIsInHand; changeTargetsColor does nothing while that flag is false. Neither
 * putOnMachine nor vanish clears the flag.
 */
#include "kitchen/dragged_item.h"

#include "common/cues.h"
#include "common/level_state.h"
#include "common/pointer_rules.h"
#include "common/scene_names.h"
#include "common/tint_rule.h"

const std::string& tagOf(ItemState state) {
    switch (state) {
    case ItemState::HeldIngredient: return tags::deliveryQueueItem;
    case ItemState::RawIngredient: return tags::rawIngredient;
    case ItemState::CookedIngredient: return tags::ingredient;
    case ItemState::OverburnedIngredient: return tags::overburnedIngredient;
    case ItemState::HeldSideRequest: return tags::deliverySideRequest;
    case ItemState::RawSideRequest: return tags::rawSideRequest;
    case ItemState::WaitingSideRequest: return tags::sideRequest;
    }
    // Reached only by a value outside the enumerators, as each of those returns above.
    return tags::deliveryQueueItem;
}

void DraggedItem::followInputPosition() {
    if (!tap_hand::dragsFollow()) return;
    _Pos = pointer_rules::followPointer(world());
    object().setPosition(_Pos);
}

void DraggedItem::followPointerAgain() {
    if (!tap_hand::dragsFollow()) return;
    tmpPos = pointer_rules::followPointer(world());
    object().setPosition(tmpPos);
}

bool DraggedItem::heldForATap() {
    if (!tap_hand::releaseHolds(world(), takenFrom)) return false;
    object().setParent(nullptr, true);
    tap_hand::hold(object(), takenFrom.holdSpot());
    return true;
}

float DraggedItem::distanceTo(const host::ObjectRef& other) const {
    return host::Vec3::distance(other->position(), object().position());
}

void DraggedItem::changeTargetsColor(const host::ObjectRef& _target) {
    if (!levelState.itemIsInHand) return;
    myDistance = distanceTo(_target);
    // The comparison is strict: with a reach of 1.0, a distance of 0.99 counts and exactly 1.0
    // does not.
    tint_rule::showReach(*_target, myDistance < minDeliveryDistance);
}

void DraggedItem::setMaterial(const host::MaterialRef& _mat) {
    object().require<host::Renderer>().setSharedMaterial(_mat);
}

bool DraggedItem::pickedUpByPress(ItemState state) {
    if (!pointer_rules::pressBelongsTo(world(), tagOf(state), object().name(), ray, hitInfo)) return false;
    levelState.itemIsInHand = true;
    // Taken afresh for the second drag, so heldForATap tests the release against this place, not
    // the first one.
    takenFrom = tap_hand::areaOf(world(), object());
    return true;
}

bool DraggedItem::putOnMachine(bool machineIsEmpty, host::Vec3 spot) {
    if (machineIsEmpty) {
        object().setParent(&*target, true);
        // The spot is an offset from the machine: a machine at x 2 and a spot of x 0.5 put the
        // item at x 2.5. The machine's own flags are not written here.
        object().setPosition(target->position() + spot);
        tint_rule::setColour(*target, tint_rule::cleared);
        return true;
    }
    vanish();
    if (!machineIsEmpty) tint_rule::setColour(*target, tint_rule::cleared);
    return false;
}

void DraggedItem::vanish() {
    // The puff comes first because it needs the position of the object about to be destroyed.
    cues::puff(world(), puffTemplate, object().position());
    world().destroy(object());
}
