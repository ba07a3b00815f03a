// The trash bin (tag "trashbin"). It watches the serving plate: while the plate is nearer than
// 2.0 the lid shows open and a drop would throw the plate's load away (the plate charges the
// cost). Burnt ingredients dragged here open the lid through `updateDoorState` and play the
// bin's `deleteSfx` through `playSfx`.
#pragma once

#include <cstdint>
#include <vector>

#include "host/host.h"

class TrashBinController : public host::Behaviour {
public:
    static void describe(host::Fields<TrashBinController>& f);

    host::AudioClipRef deleteSfx;
    host::ObjectRef deliveryPlate;         // tag "serverPlate"
    std::vector<host::TextureRef> state;   // lid pictures: 0 closed, 1 open
    bool isCloseEnoughToTrashbin = false;  // read by the plate at its drop
    float myDistance = 0;

    void onCreate() override;
    void onUpdate() override;  // the plate watch, while the plate may deliver

    void checkDistanceToDelivery();
    void updateDoorState(std::int32_t _state);  // 1 open, anything else closed
    void playSfx(const host::AudioClipRef& _sfx);

private:
    void showLid(std::size_t entry);
};
