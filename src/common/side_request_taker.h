// What a dragged side request needs of whoever may take it at its release: the closeness flag
// raised late in the previous frame and the hand-over. Customers implement it; the kitchen's
// side requests find them by tag "customer" and reach them through this, so the kitchen does not
// depend on the customers' code.
#pragma once

#include <cstdint>
#include <vector>

#include "host/host.h"

class SideRequestTaker {
public:
    // Raised late in the previous frame while the dragged side request was close enough.
    virtual bool closeToSideRequest() const = 0;
    virtual void receiveSideRequest(std::int32_t _ID) = 0;  // the 1-based side-request ID
    // Whether it takes anything at all now (a customer on its way out does not), and its request
    // bubble, where a tap gives it something as well as on its body.
    virtual bool takesDeliveries() const = 0;
    virtual const host::Object* requestBubbleObject() const = 0;

    // The last of `candidates` (in the scene search's order) with the flag raised; null when none.
    static SideRequestTaker* lastClose(const std::vector<host::Object*>& candidates) {
        SideRequestTaker* chosen = nullptr;
        for (host::Object* o : candidates)
            if (auto* t = o->get<SideRequestTaker>(); t && t->closeToSideRequest()) chosen = t;
        return chosen;
    }

protected:
    ~SideRequestTaker() = default;
};
