// An ingredient item: spawned by an ingredient source, it follows the finger until the first
// release, which decides its fate once. A ready item lands on the serving plate (within reach) or
// is lost; a raw item goes onto the grill (within reach), where it cooks, waits warm and burns if
// left too long. A cooked item can be dragged from the grill to the plate (the second drag), a
// burnt one into the trash bin at a cost (the discard). While held, the item greys the thing it
// heads for whenever it is within reach (the tint rule).
//
// Item states, carried by the tag:
//   "deliveryQueueItem"     ready item while held, and every item stacked on the plate
//   "rawIngredient"         raw item while held and while cooking
//   "ingredient"            cooked item (on the grill or in the second drag)
//   "overburnedIngredient"  burnt item
//
// Customers clone the same templates as icons for their bubbles and disable this behaviour at
// once, so icons take no step of it.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

class ProductMover : public host::Behaviour {
public:
    static void describe(host::Fields<ProductMover>& f);

    int factoryID = 0;           // the ingredient ID; appended to the delivery queue on landing
    bool needsProcess = false;   // a raw item
    bool processFlag = false;    // cooking has started
    bool isProcessed = false;    // cooking has finished (burnt items too)
    bool isOverburned = false;   // burnt
    bool isProcessing = false;   // cooking is in progress
    std::string processorTag;    // carried from the source; the grill is found by its tag
    std::vector<host::MaterialRef> beforeAfterMat;  // 1: cooked look, 2: burnt look
    host::ObjectRef target;      // what the item heads for: plate, grill or trash bin
    bool canGetDragged = true;   // follows the pointer until the first release
    host::ObjectRef serverPlate; // tag "serverPlate"
    host::ObjectRef grill;       // tag "grill"
    host::ObjectRef trashBin;    // tag "trashbin"
    bool isFinished = false;     // the first release has been handled
    float minDeliveryDistance = 1.0f;  // reach, world units
    host::Vec3 tmpPos;           // the pointer during a second drag or a discard
    host::RaycastHit hitInfo;    // the last press
    host::Ray ray;
    host::ObjectRef money3dText; // floating-text template shown when thrown away
    float myDistance = 0;        // last distance measured by the tint rule
    host::Vec3 _Pos;             // the pointer during the first drag

    void onStart() override;   // the first-frame values, after the source has handed over its own
    void onUpdate() override;

    void followInputPosition();
    void checkCorrectPlacement();
    void checkCorrectPlacementOnProcessor();
    void changeTargetsColor(const host::ObjectRef& _target);
    void manageSecondDrag();
    void manageDiscard();

    host::Task followInputTimeIndependent();  // the second drag of a cooked item
    host::Task processRawIngredient();        // cooking, keep-warm and burning
    host::Task discardIngredient();           // the drag of a burnt item to the trash bin

    // Where an item lies on the grill, relative to the grill.
    static constexpr host::Vec3 grillSpot{0, 0.75f, -0.1f};

private:
    float distanceTo(const host::ObjectRef& other) const;
    void landOnServingPlate();
    void putBackOnGrill();
    void showMaterial(std::size_t entry);
};
