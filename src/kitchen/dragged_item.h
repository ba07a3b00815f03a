// What the two kinds of kitchen item (ingredients: ProductMover; side requests: SideRequestMover)
// share: the item's state, which its tag carries, and the drag itself. An item follows the
// finger until the first release; a prepared item on a machine can be picked up again by a
// press on it (the second drag); while held it greys the thing it heads for whenever that is
// within reach (the tint rule).
#pragma once

#include <string>
#include <vector>

#include "common/tap_hand.h"
#include "host/host.h"

// Every state an item can be in. Other objects test an item's state by its tag, so the tag is
// where the state is kept: setState() writes tagOf(state), is() compares with it. Scene data and
// clones carry it with the object, and the two can never disagree.
enum class ItemState {
    HeldIngredient,        // "deliveryQueueItem": a ready ingredient held, and every one stacked on the plate
    RawIngredient,         // "rawIngredient": a raw ingredient held and while cooking
    CookedIngredient,      // "ingredient": cooked, on the grill or in the second drag
    OverburnedIngredient,  // "overburnedIngredient": burnt, on the grill or dragged to the bin
    HeldSideRequest,       // "deliverySideRequest": a ready side request held, or a prepared one in the second drag
    RawSideRequest,        // "rawSideRequest": a raw side request held and while processing
    WaitingSideRequest,    // "sideRequest": prepared, waiting on the machine
};

const std::string& tagOf(ItemState state);

class DraggedItem : public host::Behaviour {
public:
    bool needsProcess = false;   // a raw item
    bool processFlag = false;    // processing (cooking) has started
    bool isProcessed = false;    // processing has finished
    bool isProcessing = false;   // processing is in progress
    bool isFinished = false;     // the first release has been handled
    std::string processorTag;    // carried from the source; the machine is found by its tag
    std::vector<host::MaterialRef> beforeAfterMat;  // the looks after processing
    host::ObjectRef target;      // what the item heads for
    bool canGetDragged = true;   // follows the pointer until the first release
    float minDeliveryDistance = 1.0f;  // reach, world units
    host::RaycastHit hitInfo;    // the last press
    host::Ray ray;
    host::Vec3 tmpPos;           // the pointer during a second drag
    float myDistance = 0;        // last distance measured by the tint rule
    host::Vec3 _Pos;             // the pointer during the first drag
    host::ObjectRef puffTemplate;  // the cue where the item goes that nothing took (PuffEffect)
    tap_hand::Area takenFrom;    // where the player took it: a release there leaves it held for a tap

    bool is(ItemState state) const { return object().compareTag(tagOf(state)); }
    void setState(ItemState state) { object().setTag(tagOf(state)); }

    // The first drag: the item goes where the pointer is (unless only taps move things).
    void followInputPosition();
    // The tint rule: while something is held, `_target` greys when this item is within reach.
    void changeTargetsColor(const host::ObjectRef& _target);
    void setMaterial(const host::MaterialRef& _mat);

protected:
    float distanceTo(const host::ObjectRef& other) const;
    // This frame's press hit this very item in `state` (by its tag and exact name): the hand is
    // full from now on. The start of a second drag.
    bool pickedUpByPress(ItemState state);
    // A second drag's step: the item goes where the pointer is (unless only taps move things).
    void followPointerAgain();
    // This release leaves the item held for a second tap: it waits above where it was taken.
    bool heldForATap();
    // Strictly nearer to `place` than the reach.
    bool withinReachOf(const host::ObjectRef& place) const { return distanceTo(place) < minDeliveryDistance; }
    // A raw item given to its machine (`target`): an empty machine takes it at `spot` and true is
    // returned; a busy one does not, and the item is gone.
    bool putOnMachine(bool machineIsEmpty, host::Vec3 spot);
    // Nothing took the item: it goes up in a puff (a picture and a sound), so the player sees
    // where it went.
    void vanish();
};
