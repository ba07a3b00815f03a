// An ingredient item: spawned by an ingredient source, it follows the finger until the first
// release, which decides its fate once. A ready item lands on the serving plate (within reach) or
// is lost; a raw item goes onto the grill (within reach), where it cooks, waits warm and burns if
// left too long. A cooked item can be dragged from the grill to the plate (the second drag), a
// burnt one into the trash bin at a cost (the discard). While held, the item greys the thing it
// heads for whenever it is within reach (the tint rule).
//
// Item states (ItemState, carried by the tag):
//   HeldIngredient        "deliveryQueueItem"     ready item while held, and every item stacked on the plate
//   RawIngredient         "rawIngredient"         raw item while held and while cooking
//   CookedIngredient      "ingredient"            cooked item (on the grill or in the second drag)
//   OverburnedIngredient  "overburnedIngredient"  burnt item
//
// Customers clone the same templates as icons for their bubbles and disable this behaviour at
// once, so icons take no step of it.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"
#include "kitchen/dragged_item.h"

class ProductMover : public DraggedItem {
public:
    static void describe(host::Fields<ProductMover>& f);

    // Beside the shared item fields (DraggedItem): beforeAfterMat 1 is the cooked look, 2 the
    // burnt one, 3 (where the template has it) the look of a cooked item about to burn; the
    // target is the plate, the grill or the trash bin.
    int factoryID = 0;           // the ingredient ID; appended to the delivery queue on landing
    // How much higher each item stands on the plate than the one below it.
    static constexpr float kStackStep = 0.35f;
    bool isOverburned = false;   // burnt
    host::ObjectRef serverPlate; // tag "serverPlate"
    host::ObjectRef grill;       // tag "grill"
    host::ObjectRef trashBin;    // tag "trashbin"
    host::ObjectRef money3dText; // floating-text template shown when thrown away

    void onStart() override;   // the first-frame values, after the source has handed over its own
    void onUpdate() override;

    // Where a released item went, and what that place makes of it: the one decision for every
    // drop, by drag or by taps.
    tap_hand::Place placeInReach() const;
    void dropOn(const tap_hand::Place& place);

    void checkCorrectPlacement(bool onPlate);            // a ready item: onto the plate, or lost
    void checkCorrectPlacementOnProcessor(bool onGrill); // a raw item: onto the grill, or lost
    void manageSecondDrag();
    void manageDiscard();

    host::Task followInputTimeIndependent();  // the second drag of a cooked item
    host::Task processRawIngredient();        // cooking, keep-warm and burning
    // How far the phases have come, 0 to 1: cooking, then the keep-warm time before it burns.
    float cookingProgress() const { return cookingProgress_; }
    float keepWarmProgress() const { return keepWarmProgress_; }
    host::Task discardIngredient();           // the drag of a burnt item to the trash bin

    // From this share of the keep-warm time on, a cooked item on the grill is about to burn: it
    // smokes and the grill warns (2 s before it burns, at the usual 5 s).
    static constexpr float burningFrom = 0.6f;
    static constexpr std::size_t burningLook = 3;  // its entry of beforeAfterMat
    bool isBurning() const { return isBurning_; }

    // Where an item lies on the grill, relative to the grill.
    static constexpr host::Vec3 grillSpot{0, 0.75f, -0.1f};

private:
    void landOnServingPlate();
    void landFromGrill();   // a cooked item: the grill is free again
    void putBackOnGrill();
    void throwAway();       // a burnt item into the trash bin, at the trash cost
    // A patty on the grill is small and flat: the whole grill slot takes a press on it.
    void pressAreaOfGrillSlot();
    // A press on it that cannot pick it up yet (still cooking, or the plate is full): it
    // shakes and the grill says "not yet".
    void answerPressTooEarly();
    void showMaterial(std::size_t entry);
    // The phases of processRawIngredient; each step returns the progress made this frame.
    void startCooking();
    float cookingStep() const;
    void finishCooking();
    float keepWarmStep() const;
    void startBurning();
    void burn();
    void chargeForDiscard();

    float cookingProgress_ = 0;
    float keepWarmProgress_ = 0;
    bool isBurning_ = false;
};
