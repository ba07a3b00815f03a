// A side-request item (a drink), spawned by a side-request source. A ready one follows the
// finger and, at the release, goes to the last customer found close to it, or vanishes. A raw
// one must be dropped on the empty coffee maker, which prepares it; the prepared one waits there
// until it is picked up again (the second drag) and handed to a customer, or it goes back.
// Side requests never burn and never go on the serving plate.
//
//   state                                tag
//   ready, held                          "deliverySideRequest"
//   raw, held / processing               "rawSideRequest"
//   prepared, waiting on the machine     "sideRequest"
//   prepared, in the second drag         "deliverySideRequest"
//
// Customers clone the same templates as pictures for their bubbles, show the prepared look
// through `setMaterial` and disable this behaviour.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

class CoffeeMakerController;

class SideRequestMover : public host::Behaviour {
public:
    static void describe(host::Fields<SideRequestMover>& f);

    int sideReqID = 0;           // the side-request ID, handed to the customer
    bool needsProcess = false;   // a raw side request
    bool processFlag = false;    // processing has started
    bool isProcessed = false;    // prepared
    bool isProcessing = false;   // processing is in progress
    bool isFinished = false;     // the first release has been handled
    std::string processorTag;    // carried from the source; the machine is found by its tag
    std::vector<host::MaterialRef> beforeAfterMat;  // 1: the prepared look
    host::ObjectRef processorMachine;  // tag "coffeeMaker"
    host::ObjectRef target;      // the machine, or none while a prepared one is handed over
    bool canGetDragged = true;   // follows the pointer until the first release
    float minDeliveryDistance = 1.0f;  // reach for the machine and the tint rule
    host::RaycastHit hitInfo;    // the last press
    host::Ray ray;
    host::Vec3 tmpPos;           // the pointer during the second drag
    float myDistance = 0;        // last distance measured by the tint rule
    host::Vec3 _Pos;             // the pointer during the first drag

    void onCreate() override;
    void onUpdate() override;

    void followInputPosition();
    void checkCorrectPlacement();
    void checkCorrectPlacementOnProcessor();
    void changeTargetsColor(const host::ObjectRef& _target);
    void manageSecondDrag();
    host::Task processRawSideReq();
    host::Task followInputTimeIndependent();
    void setMaterial(const host::MaterialRef& _mat);

    // Where the machine puts a side request it prepares, and where a prepared one is put back.
    static constexpr host::Vec3 processingSpot{0.15f, -0.45f, -0.1f};
    static constexpr host::Vec3 returnSpot{0.35f, -0.35f, -0.1f};

private:
    float distanceTo(const host::ObjectRef& other) const;
    CoffeeMakerController& machine() const;
    void freeMachine();
};
