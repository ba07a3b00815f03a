#include "host/sdl/sdl_audio_output.h"

#include <SDL.h>

#include <utility>

#include "host/log.h"
#include "host/sdl/platform.h"

namespace host {

namespace {
constexpr double kLeadSeconds = 0.06;  // enough to ride over a slow frame, short enough to feel instant
// Asked of the device with no changes allowed, so SDL converts to it whatever the hardware takes.
constexpr int kRate = 48000, kChannels = 2;
}  // namespace

SdlAudioOutput::SdlAudioOutput() : mixer_(std::make_unique<AudioMixer>(kRate, kChannels)) {
    if (hasThreads())
        opening_ = SDL_CreateThread(
            [](void* self) {
                static_cast<SdlAudioOutput*>(self)->openDevice();
                return 0;
            },
            "audio-open", this);
    // No threads here, or none to spare: it opens on this one, at the second frame (update()).
}

void SdlAudioOutput::finishOpening() {
    if (opening_) SDL_WaitThread(std::exchange(opening_, nullptr), nullptr);
}

void SdlAudioOutput::openDevice() {
    struct Done {
        std::atomic<bool>& flag;
        ~Done() { flag.store(true, std::memory_order_release); }
    } done{opened_};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warning(std::string("no sound: ") + SDL_GetError());
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log::warning(std::string("no sound: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

bool SdlAudioOutput::ready() { return opened_.load(std::memory_order_acquire); }

bool SdlAudioOutput::open() {
    finishOpening();
    if (!ready()) openDevice();
    return device_ != 0;
}

SdlAudioOutput::~SdlAudioOutput() {
    finishOpening();
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::update(World& world) {
    mixer_->update(world);
    // Opened here when there is no thread for it: after the first frame has been shown, which
    // opening the device (in the browser, making its audio context) would otherwise hold back.
    // Nothing is lost: sounds started meanwhile begin once it is open, and a browser plays
    // nothing before the player's first touch anyway.
    if (!opening_ && !ready() && ++framesUnopened_ >= 2) openDevice();
    if (!ready() || device_ == 0) return;
    const int frameBytes = int(sizeof(float)) * mixer_->outputChannels();
    int queued = int(SDL_GetQueuedAudioSize(device_)) / frameBytes;
    int wanted = int(kLeadSeconds * mixer_->outputRate()) - queued;
    if (wanted <= 0) return;
    buffer_.resize(std::size_t(wanted) * std::size_t(mixer_->outputChannels()));
    mixer_->mix(buffer_.data(), wanted);
    SDL_QueueAudio(device_, buffer_.data(), Uint32(wanted * frameBytes));
}

}  // namespace host
