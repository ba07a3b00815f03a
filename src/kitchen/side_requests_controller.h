// A side-request source (tag "sideRequest", a collider, an audio source). A press spawns one
// side request (a drink) in front of it, which then follows the finger (SideRequestMover). A
// source whose `needsProcess` is set spawns raw side requests that the coffee maker prepares.
// Unlike an ingredient source it ignores the plate's full flag and never clears the hand flag.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/level_state.h"
#include "host/host.h"

class SideRequestsController : public host::Behaviour {
public:
    static void describe(host::Fields<SideRequestsController>& f);

    // A ready or prepared side request is being dragged; customers measure their distance to it
    // only while this is set.
    static inline bool& canDeliverSideRequest = levelState.canDeliverSideRequest;
    bool needsProcess = false;                        // true: spawns raw side requests
    std::string processorTag;                         // handed to raw side requests
    std::vector<host::MaterialRef> beforeAfterMat;    // 0: the look of a raw source itself
    std::vector<host::ObjectRef> sideRequestsArray;   // templates; entry sideReqID - 1 is cloned
    int sideReqID = 0;                                // the side-request ID, counted from 1
    float delayTime = 1.0f;                           // cool-down after each spawn, seconds
    bool canCreate = true;                            // false while cooling down
    host::AudioClipRef itemPick;                      // played on each spawn
    host::RaycastHit hitInfo;                         // the last press
    host::Ray ray;

    void onCreate() override;
    void onUpdate() override;  // press handling

    void managePlayerDrag();
    void createSideRequest();
    void createRawSideRequest();
    host::Task reactivate();
    void playSfx(const host::AudioClipRef& _sfx);

    static constexpr host::Vec3 spawnOffset{0, 0, -1};
    static constexpr host::Vec3 spawnEuler{0, 180, 0};

private:
    // A clone of the template numbered sideReqID, named after it plus `nameSuffix`.
    host::Object& spawnFromTemplate(std::string_view nameSuffix);
};
