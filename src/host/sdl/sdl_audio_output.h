// The SDL audio device, fed from the frame loop: each frame tops the device's queue up to a
// short lead with freshly mixed samples, so no callback thread touches the scene. Without a
// usable device the game runs silent. The device is opened on a thread of its own (probing the
// sound system takes a tenth of a second, which the first frame should not wait for); sounds
// started before it is ready begin once it is. The browser build has no threads: there it opens
// on the frame loop's thread, at the second frame.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/sdl/audio_mixer.h"

struct SDL_Thread;

namespace host {

class SdlAudioOutput {
public:
    // Starts opening the default device; without one it stays silent (with a warning in the log).
    SdlAudioOutput();
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Waits for the opening to finish and tells whether a device is there.
    bool open();
    // Starts and stops voices for what the world's sources did, then queues sound ahead.
    void update(World& world);

private:
    void openDevice();
    void finishOpening();  // waits for the opening thread, if there is one
    bool ready();  // the opening has finished (without waiting for it)

    std::unique_ptr<AudioMixer> mixer_;
    std::vector<float> buffer_;
    std::uint32_t device_ = 0;  // written by the opening thread before opened_
    std::atomic<bool> opened_{false};
    int framesUnopened_ = 0;  // without an opening thread: frames mixed before opening
    // An SDL thread, not a std::thread: SDL frees what it keeps per thread (its error text) only
    // for threads of its own. Last: it starts once everything it touches exists.
    SDL_Thread* opening_ = nullptr;
};

}  // namespace host
