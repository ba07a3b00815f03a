// Who keeps the level's seats: the level controller creates customers into free seats and a
// customer frees its own seat when it leaves. Customers reach the controller (tag
// "GameController") through this, so they do not depend on the level's code.
#pragma once

#include <vector>

class SeatKeeper {
public:
    // One flag per seat, true = free (the level controller's `availableSeatForCustomers`).
    virtual std::vector<bool>& seatIsFree() = 0;

protected:
    ~SeatKeeper() = default;
};
