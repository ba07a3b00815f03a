// The pause menu of the level and the one place where the level's buttons are recognised: the
// pause button, the pause panel's buttons (resume, restart, menu, a bug report of the last
// minute of play, and the music and sound volumes) and the end panel's three buttons, by the exact name of the tapped object. Pausing stops game time (time scale 0) and mutes all audio; keys
// P and Escape (the phone's back button) toggle the pause, R restarts the level.
#pragma once

#include "common/level_state.h"
#include <vector>

#include "host/host.h"

class PauseManager : public host::Behaviour {
public:
    enum class Page { PLAY = 0, PAUSE = 1 };

    static void describe(host::Fields<PauseManager>& f);

    static inline bool& soundEnabled = levelState.soundEnabled;
    static inline bool& isPaused = levelState.isPaused;
    float savedTimeScale = 0;
    host::ObjectRef pausePlane;  // may be absent
    host::Ref<host::TextMesh> musicLabel;  // "Music 100%" (may be absent)
    host::Ref<host::TextMesh> soundLabel;
    // The two buttons' pictures and their pictures at 100 %, 50 % and 0 % (may be absent).
    host::Ref<host::Renderer> musicFace, soundFace;
    std::vector<host::TextureRef> musicIcons, soundIcons;  // "Sound 100%" (may be absent)
    Page currentPage = Page::PLAY;

    void onCreate() override;
    void onUpdate() override;
    void onDisable() override;

    void touchManager();
    void PauseGame();
    void UnPauseGame();

private:
    void toggle();
    void showVolumes();
    void restartLevel();
};
