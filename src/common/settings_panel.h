// The one settings panel, over the main menu and over the level's pause panel: music and sound
// volume (each button shows its level by its picture), language, input (drag, tap to place or
// both), game speed and reduce motion. A tap on an object named "Btn-Settings" opens it; its
// close button, a tap beside it (on its shield, or on the bars beside the picture) or the back
// key (Escape, key up) close it. Each row is one button that
// steps its choice, stores it (player_preferences) and shows the new value at once, in the new
// language when the language changes.
//
// The panel catches every tap while it is open (its shield covers the screen), and it opens and
// closes in the late step of the frame, so no other tap handler of the scene sees the panel
// appear or vanish under the tap that opened or closed it.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

class SettingsPanel : public host::Behaviour {
public:
    static void describe(host::Fields<SettingsPanel>& f);

    host::ObjectRef panel;  // shown while open; its "InputShield" takes the taps beside it
    host::AudioClipRef tapSfx;
    // The volume buttons' pictures and their pictures at 100 %, 50 % and 0 % (may be absent).
    host::Ref<host::Renderer> musicFace, soundFace;
    std::vector<host::TextureRef> musicIcons, soundIcons;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onLateUpdate() override;

    bool isOpen() const;
    // Writes every row's label and picture from the stored choices.
    void showChoices();

    // True while a settings panel of the scene is open: the back key and the pause keys are
    // then the panel's (it closes on the back key), not the screen's behind it.
    static bool anyOpen(host::World& world);

private:
    void takeTap(const std::string& name);
    void playTap();
    enum class Change { None, Open, Close };
    Change pending_ = Change::None;
};
