// The serving plate (tag "serverPlate"): the player stacks ingredients on it, then drags it to a
// customer to deliver the stack, or onto the trash bin to throw the stack away at a cost.
// Dropped anywhere else it flies back with its load. After every drop it rests for 0.25 s,
// during which it cannot be picked and nobody measures their distance to it.
#pragma once

#include "common/level_state.h"
#include "common/tap_hand.h"
#include "host/host.h"

class PlateController : public host::Behaviour {
public:
    static void describe(host::Fields<PlateController>& f);

    // The plate may be picked; customers and the trash bin watch it while this is true.
    static inline bool& canDeliverOrder = levelState.canDeliverOrder;
    host::Vec3 initialPosition;  // the rest position
    host::ObjectRef trashbin;    // tag "trashbin"
    host::AudioClipRef trashSfx;
    host::ObjectRef money3dText;  // floating-text template for the trash cost
    host::RaycastHit hitInfo;
    host::Ray ray;
    host::Vec3 _Pos;  // the pointer during the drag
    tap_hand::Area restArea;  // where it rests: a release there leaves it held for a tap

    void onCreate() override;
    void onUpdate() override;  // manageDeliveryDrag

    void manageDeliveryDrag();
    host::Task createDeliveryPackage();
    // Where a released plate went, and what that place makes of it: the one decision for every
    // drop, by drag or by taps.
    tap_hand::Place placeInReach() const;
    void dropOn(const tap_hand::Place& place);
    // Back to rest; `intoTrash`: the stack goes into the trash bin first, at its cost.
    void resetPosition(bool intoTrash);
    host::Task reactivate();
    void playSfx(const host::AudioClipRef& _sfx);

    // Empties the level's delivery queue and destroys the stacked items.
    static void emptyDeliveryQueue(host::World& world);

private:
    void setAlpha(float alpha);
};
