// A candy taken from the jar: it follows the finger while the pointer is held and, at the
// release, goes to the last customer found close to it (who refills its patience), then
// vanishes either way.
#pragma once

#include "host/host.h"

class CandyMover : public host::Behaviour {
public:
    static void describe(host::Fields<CandyMover>& f);

    bool canGetDragged = true;
    host::Vec3 _Pos;  // the pointer's world position

    void onCreate() override;
    void onUpdate() override;  // follow, or drop

    void followInputPosition();
    void checkCorrectPlacement();
};
