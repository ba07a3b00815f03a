// The main menu's "Guide" button: a tap on it makes the first-level guide show again the next
// time free play or career level 1 is played, and says so on its label.
#pragma once

#include "host/host.h"

class GuideReplayButton : public host::Behaviour {
public:
    static void describe(host::Fields<GuideReplayButton>& f);

    host::Ref<host::TextMesh> label;
    host::AudioClipRef tapSfx;

    void onStart() override;
    void onUpdate() override;

private:
    void showState();  // "Guide: on" (text_keys::guideArmed) while the guide is due
};
