// Scrolls the main texture of its object's material upwards, without wrapping.
#pragma once

#include "host/host.h"

class TextureScroller : public host::Behaviour {
public:
    static void describe(host::Fields<TextureScroller>& f);

    float offset = 0;  // current vertical texture offset
    float damper = 5;  // texture units per second

    void onLateUpdate() override;
};
