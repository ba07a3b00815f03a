// The SDL audio device, fed from the frame loop: each frame tops the device's queue up to a
// short lead with freshly mixed samples, so no callback thread touches the scene. Without a
// usable device the game runs silent.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/sdl/audio_mixer.h"

namespace host {

class SdlAudioOutput {
public:
    SdlAudioOutput();  // opens the default device, or stays silent (with a warning in the log)
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool open() const { return device_ != 0; }
    // Starts and stops voices for what the world's sources did, then queues sound ahead.
    void update(World& world);

private:
    std::uint32_t device_ = 0;
    std::unique_ptr<AudioMixer> mixer_;
    std::vector<float> buffer_;
};

}  // namespace host
