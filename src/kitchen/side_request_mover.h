// A side-request item (a drink), spawned by a side-request source. A ready one follows the
// finger and, at the release, goes to the last customer found close to it, or vanishes. A raw
// one must be dropped on the empty coffee maker, which prepares it; the prepared one waits there
// until it is picked up again (the second drag) and handed to a customer, or it goes back.
// Side requests never burn and never go on the serving plate.
//
//   state (ItemState)                                       tag
//   HeldSideRequest     ready, held                          "deliverySideRequest"
//   RawSideRequest      raw, held / processing               "rawSideRequest"
//   WaitingSideRequest  prepared, waiting on the machine     "sideRequest"
//   HeldSideRequest     prepared, in the second drag         "deliverySideRequest"
//
// Customers clone the same templates as pictures for their bubbles, show the prepared look
// through `setMaterial` and disable this behaviour.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"
#include "kitchen/dragged_item.h"

class CoffeeMakerController;
class SideRequestTaker;

class SideRequestMover : public DraggedItem {
public:
    static void describe(host::Fields<SideRequestMover>& f);

    // Beside the shared item fields (DraggedItem): beforeAfterMat 1 is the prepared look; the
    // target is the machine, or none while a prepared one is handed over.
    int sideReqID = 0;           // the side-request ID, handed to the customer
    host::ObjectRef processorMachine;  // tag "coffeeMaker"

    void onCreate() override;
    void onUpdate() override;

    // Where a released side request went, and what that place makes of it: the one decision for
    // every drop, by drag or by taps.
    tap_hand::Place placeInReach() const;
    void dropOn(const tap_hand::Place& place);

    void checkCorrectPlacement(SideRequestTaker* customer);  // a ready one: to the customer, or lost
    void checkCorrectPlacementOnProcessor(bool onMachine);   // a raw one: into the machine, or lost
    void manageSecondDrag();
    host::Task processRawSideReq();
    host::Task followInputTimeIndependent();

    // Where the machine puts a side request it prepares, and where a prepared one is put back.
    static constexpr host::Vec3 processingSpot{0.15f, -0.45f, -0.1f};
    static constexpr host::Vec3 returnSpot{0.35f, -0.35f, -0.1f};

private:
    CoffeeMakerController& machine() const;
    void freeMachine();
    // A prepared one: to the customer (the machine is free), else back onto the machine.
    void handOverPrepared(SideRequestTaker* customer);
};
