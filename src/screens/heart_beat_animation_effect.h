// A repeating pulse of an object's x and y scale; the career map switches it on for the next
// level to play. Whether the component is enabled decides whether a new beat starts.
#pragma once

#include "host/host.h"

class HeartBeatAnimationEffect : public host::Behaviour {
public:
    static void describe(host::Fields<HeartBeatAnimationEffect>& f);

    float intensity = 1.1f;  // peak scale as a factor of the rest scale
    float animSpeed = 1.0f;
    bool animationFlag = false;  // the next beat may start
    float startScaleX = 0, startScaleY = 0;
    float endScaleX = 0, endScaleY = 0;

    void onStart() override;
    void onUpdate() override;

    // One beat.
    host::Task animatePulse(host::ObjectRef _btn);
};
