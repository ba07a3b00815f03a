// The pause menu of the level and the one place where the level's buttons are recognised: the
// pause button, the pause panel's buttons (resume, restart, menu, a bug report of the last
// minute of play; its settings button opens the settings panel, which handles itself) and the
// end panel's three buttons, by the exact name of the tapped object. Pausing stops game time
// (time scale 0) and mutes all audio; keys P and Escape (the phone's back button) toggle the
// pause, R restarts the level. While the settings panel is open, the pause keys are its own.
#pragma once

#include "common/level_state.h"
#include "host/host.h"

class PauseManager : public host::Behaviour {
public:
    enum class Page { PLAY = 0, PAUSE = 1 };

    static void describe(host::Fields<PauseManager>& f);

    static inline bool& soundEnabled = levelState.soundEnabled;
    static inline bool& isPaused = levelState.isPaused;
    float savedTimeScale = 0;
    host::ObjectRef pausePlane;  // may be absent
    Page currentPage = Page::PLAY;

    void onCreate() override;
    void onUpdate() override;
    void onDisable() override;

    void touchManager();
    void PauseGame();
    void UnPauseGame();

private:
    void toggle();
    void restartLevel();
    // The world's speed when the game was paused: a speed chosen on the settings panel meanwhile
    // replaces the saved time scale as play resumes.
    float pausedWorldSpeed_ = 1;
};
