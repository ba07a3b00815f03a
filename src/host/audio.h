// The player's audio levels and the scene's tune. The desktop mixer reads them every frame; game
// code sets the volumes (from the settings store) and scenes name their tune.
#pragma once

#include <algorithm>

#include "host/assets.h"

namespace host {

class Audio {
public:
    // Volumes in [0, 1]: the music channel, and every audio source's sound. The listener volume
    // (World::listenerVolume, the pause's mute) applies on top of both.
    float musicVolume() const { return musicVolume_; }
    float soundVolume() const { return soundVolume_; }
    void setMusicVolume(float v) { musicVolume_ = std::clamp(v, 0.0f, 1.0f); }
    void setSoundVolume(float v) { soundVolume_ = std::clamp(v, 0.0f, 1.0f); }

    // The one tune, looping. Asking for the tune that is already playing keeps it going from
    // where it is, so walking from one menu to the next does not start it over.
    void playMusic(AudioClipRef tune) {
        if (tune == music_) return;
        music_ = std::move(tune);
        if (music_) ++musicStarts_;
    }
    void stopMusic() { music_.reset(); }
    const AudioClipRef& music() const { return music_; }
    // How often a tune was started from its beginning (for the backends).
    long musicStarts() const { return musicStarts_; }

private:
    float musicVolume_ = 1, soundVolume_ = 1;
    AudioClipRef music_;
    long musicStarts_ = 0;
};

}  // namespace host
