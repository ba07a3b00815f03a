// The main menu's "Guide" button: a tap on it makes the first-level guide show again the next
// time free play or career level 1 is played, and every one-time hint for new things the next
// time its level brings it; its label says so.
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
