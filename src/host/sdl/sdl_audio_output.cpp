#include "host/sdl/sdl_audio_output.h"

#include <SDL.h>

#include "host/log.h"

namespace host {

namespace {
constexpr double kLeadSeconds = 0.06;  // enough to ride over a slow frame, short enough to feel instant
}

SdlAudioOutput::SdlAudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warning(std::string("no sound: ") + SDL_GetError());
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log::warning(std::string("no sound: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mixer_ = std::make_unique<AudioMixer>(have.freq, have.channels);
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::update(World& world) {
    if (!mixer_) return;
    mixer_->update(world);
    const int frameBytes = int(sizeof(float)) * mixer_->outputChannels();
    int queued = int(SDL_GetQueuedAudioSize(device_)) / frameBytes;
    int wanted = int(kLeadSeconds * mixer_->outputRate()) - queued;
    if (wanted <= 0) return;
    buffer_.resize(std::size_t(wanted) * std::size_t(mixer_->outputChannels()));
    mixer_->mix(buffer_.data(), wanted);
    SDL_QueueAudio(device_, buffer_.data(), Uint32(wanted * frameBytes));
}

}  // namespace host
