// The one way back of the side screens (career map, shop, coin packs): a press on the object
// named "BackButton", or the device's back key (Escape), leaves for the scene named in `backTo`.
// The screen controllers leave the back button to it; a question the screen has open (the shop's
// "Buy X for N?") takes the back key first, so it closes, and only the next press leaves.
#pragma once

#include <string>

#include "host/host.h"

class BackButton : public host::Behaviour {
public:
    static void describe(host::Fields<BackButton>& f);

    std::string backTo;  // scene to load
    host::AudioClipRef menuClickSfx;
    float leaveDelay = 0.15f;          // seconds from the press to leaving (the back key leaves at once)
    bool interstitialOnLeave = false;  // ask the ads facade for an interstitial as the screen is left
    host::RaycastHit hitInfo;
    host::Ray ray;

    void onUpdate() override;

    host::Task tapManager();
    void playSFX(const host::AudioClipRef& _sfx);
    void makeButtonBigger(host::Object& _objectHit);
    // Loads `backTo` (the scene is left at the end of this frame), then asks for the
    // interstitial where the screen shows one: the same for the button and the back key.
    void goBack();

private:
    // Asks the scene's screen (the TapScreen, on whichever object it sits) to close an open
    // question; true when one was closed.
    bool closeOpenQuestion();
};
