// A self-contained way back: a press on the object named "BackButton", or the device's back key
// (Escape), loads the scene named in `backTo`.
#pragma once

#include <string>

#include "host/host.h"

class BackButton : public host::Behaviour {
public:
    static void describe(host::Fields<BackButton>& f);

    std::string backTo;  // scene to load
    host::AudioClipRef menuClickSfx;
    host::RaycastHit hitInfo;
    host::Ray ray;

    void onUpdate() override;

    host::Task tapManager();
    void playSFX(const host::AudioClipRef& _sfx);
    void makeButtonBigger(host::Object& _objectHit);
};
