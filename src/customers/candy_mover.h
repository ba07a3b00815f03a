// A candy taken from the jar: it follows the finger while the pointer is held and, at the
// release, goes to the last customer found close to it (who refills its patience), then
// vanishes either way.
#pragma once

#include "common/tap_hand.h"
#include "host/host.h"

class CandyMover : public host::Behaviour {
public:
    static void describe(host::Fields<CandyMover>& f);

    bool canGetDragged = true;
    host::Vec3 _Pos;  // the pointer's world position
    tap_hand::Area takenFrom;  // the jar: a release there leaves the candy held for a tap

    void onCreate() override;
    void onUpdate() override;  // follow, or drop

    void followInputPosition();
    // Where a released candy went, and what that place makes of it: the one decision for every
    // drop, by drag or by taps.
    tap_hand::Place placeInReach() const;
    void dropOn(const tap_hand::Place& place);
};
