#include "host/sdl/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "host/log.h"

namespace host {

namespace {
constexpr double kLimiterHoldSeconds = 0.08;       // the gain stays down this long after a peak
constexpr double kLimiterRecoverySeconds = 0.25;  // then climbs from nothing to full in this time
}

AudioMixer::AudioMixer(int outputRate, int outputChannels)
    : rate_(std::max(1, outputRate)),
      channels_(std::clamp(outputChannels, 1, 2)),
      limiterRelease_(float(1.0 / (kLimiterRecoverySeconds * double(rate_)))),
      limiterHoldFrames_(int(kLimiterHoldSeconds * double(rate_))) {}

// isPlaying() turns false by the clock once the clip's length has passed, while the voice,
// mixed a little ahead of the speaker, still has its tail to play: only a stop() before that
// point cuts the voice short.
bool AudioMixer::stoppedEarly(const AudioSource& source) {
    if (source.isPlaying()) return false;
    if (!source.clip) return true;
    double since = source.world().time().realtimeSinceStartup() - source.startedAt();
    return source.loop || since < source.clip->lengthSeconds;
}

void AudioMixer::follow(AudioSource& source, Seen& seen, float gain) {
    seen.touched = true;
    if (source.playCount() > seen.playCount) {
        seen.playCount = source.playCount();
        // Playing a source again restarts it, as one source has one voice.
        std::erase_if(voices_, [&](const Voice& v) { return v.source.getOrNull() == &source; });
        if (source.clip && source.clip->hasSound() && source.isPlaying()) {
            Voice v = voiceFor(source.clip, source.loop);
            v.source = refTo(source);
            if (v.clip) voices_.push_back(std::move(v));
        }
    }
    for (Voice& v : voices_)
        if (v.source.getOrNull() == &source) v.gain = std::clamp(source.volume, 0.0f, 1.0f) * gain;
}

void AudioMixer::followMusic(World& world) {
    const Audio& audio = world.audio();
    if (audio.music() != music_.clip || audio.musicStarts() != musicStarts_) {
        musicStarts_ = audio.musicStarts();
        music_ = {};
        if (audio.music() && audio.music()->hasSound()) music_ = voiceFor(audio.music(), true);
        music_.loop = true;
    }
    music_.gain = audio.musicVolume() * std::clamp(world.listenerVolume(), 0.0f, 1.0f);
}

void AudioMixer::update(World& world) {
    for (auto& [key, seen] : seen_) seen.touched = false;
    followMusic(world);
    float gain = world.audio().soundVolume() * std::clamp(world.listenerVolume(), 0.0f, 1.0f);
    for (Object* o : world.allObjects()) {
        if (o->isDestroyed()) continue;
        bool active = o->activeInHierarchy();
        for (auto& c : o->components()) {
            auto* source = dynamic_cast<AudioSource*>(c.get());
            if (!source) continue;
            auto it = seen_.find(source);
            // An address seen before may now belong to a new source on a new object.
            if (it != seen_.end() && it->second.life.lock() != o->life()) {
                seen_.erase(it);
                it = seen_.end();
            }
            if (it == seen_.end()) it = seen_.emplace(source, Seen{o->life(), 0, false}).first;
            if (active) {
                follow(*source, it->second, gain);
            } else {  // an inactive object plays nothing, and owes nothing when it wakes up
                it->second.playCount = source->playCount();
                it->second.touched = true;
            }
        }
    }
    std::erase_if(voices_, [&](const Voice& v) {
        AudioSource* s = v.source.getOrNull();
        if (!s || s->object().isDestroyed() || !s->object().activeInHierarchy()) return true;
        return stoppedEarly(*s) || s->clip != v.clip;
    });
    std::erase_if(seen_, [](const auto& entry) { return !entry.second.touched; });
}

// A voice for the clip; none (no clip) when a kept file cannot be opened for decoding.
AudioMixer::Voice AudioMixer::voiceFor(AudioClipRef clip, bool loop) {
    Voice v;
    v.loop = loop;
    if (clip->samples.empty() && clip->encoded) {
        try {
            v.stream.decoder = std::make_shared<OggStream>(clip->path, clip->encoded);
        } catch (const AssetError& e) {
            log::error(e.what());
            return {};
        }
    }
    v.clip = std::move(clip);
    return v;
}

void AudioMixer::fill(Voice& v, long until) {
    Stream& s = v.stream;
    const int channels = s.decoder->channels();
    constexpr int kChunkFrames = 2048;
    bool rewoundEmpty = false;  // a stream that yields nothing after starting over is done
    while (!s.ended && s.bufferStart + long(s.buffer.size()) / channels < until) {
        std::size_t had = s.buffer.size();
        s.buffer.resize(had + std::size_t(kChunkFrames) * std::size_t(channels));
        int got = s.decoder->read(s.buffer.data() + had, kChunkFrames);
        s.buffer.resize(had + std::size_t(got) * std::size_t(channels));
        if (got > 0) {
            rewoundEmpty = false;
        } else if (v.loop && !rewoundEmpty) {
            s.decoder->rewind();
            rewoundEmpty = true;
        } else {
            s.ended = true;
        }
    }
}

// Like mixVoice, from a stream: positions count on through the loops, so the frame after a
// loop's last is the next loop's first, as with a clip held whole.
bool AudioMixer::mixStream(Voice& v, float* out, int frames) const {
    Stream& s = v.stream;
    const int inChannels = s.decoder->channels();
    double step = double(std::max(1, v.clip->sampleRate)) / double(rate_);
    long first = long(v.position);
    if (first > s.bufferStart) {  // frames already played go
        long drop = std::min(first - s.bufferStart, long(s.buffer.size()) / inChannels);
        s.buffer.erase(s.buffer.begin(), s.buffer.begin() + drop * inChannels);
        s.bufferStart += drop;
    }
    fill(v, long(v.position + step * frames) + 2);
    long end = s.bufferStart + long(s.buffer.size()) / inChannels;
    for (int f = 0; f < frames; ++f) {
        long i = long(v.position);
        if (i >= end) return false;
        float t = float(v.position - double(i));
        long next = std::min(i + 1, end - 1);
        for (int c = 0; c < channels_; ++c) {
            int from = std::min(c, inChannels - 1);
            float a = s.buffer[std::size_t((i - s.bufferStart) * inChannels + from)];
            float b = s.buffer[std::size_t((next - s.bufferStart) * inChannels + from)];
            out[std::size_t(f) * std::size_t(channels_) + std::size_t(c)] += (a + (b - a) * t) * v.gain;
        }
        v.position += step;
    }
    return long(v.position) < end || !s.ended;
}

bool AudioMixer::mixVoice(Voice& v, float* out, int frames) const {
    if (v.stream.decoder) return mixStream(v, out, frames);
    const AudioClip& clip = *v.clip;
    int inChannels = std::max(1, clip.channels);
    long clipFrames = long(clip.samples.size()) / inChannels;
    if (clipFrames <= 0) return false;
    double step = double(std::max(1, clip.sampleRate)) / double(rate_);
    for (int f = 0; f < frames; ++f) {
        if (v.position >= double(clipFrames)) {
            if (!v.loop) return false;
            v.position = std::fmod(v.position, double(clipFrames));
        }
        long i = long(v.position);
        float t = float(v.position - double(i));
        long next = i + 1 < clipFrames ? i + 1 : (v.loop ? 0 : i);
        for (int c = 0; c < channels_; ++c) {
            int from = std::min(c, inChannels - 1);
            float a = clip.samples[std::size_t(i * inChannels + from)];
            float b = clip.samples[std::size_t(next * inChannels + from)];
            out[std::size_t(f) * std::size_t(channels_) + std::size_t(c)] += (a + (b - a) * t) * v.gain;
        }
        v.position += step;
    }
    return v.loop || v.position < double(clipFrames);
}

// A peak limiter without look-ahead: the gain drops at once to what keeps this frame under the
// ceiling, holds while peaks keep coming and then climbs back slowly, so a burst of sounds is
// turned down as a whole instead of having its peaks cut off (which would buzz and flatten the
// loudest sound against the others). The hold keeps the gain from pumping between close peaks.
void AudioMixer::limit(float* out, int frames) {
    for (int f = 0; f < frames; ++f) {
        float* frame = out + std::size_t(f) * std::size_t(channels_);
        float peak = 0;
        for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(frame[c]));
        if (limiterHeld_ > 0)
            --limiterHeld_;
        else
            limiterGain_ = std::min(1.0f, limiterGain_ + limiterRelease_);
        if (peak * limiterGain_ > kCeiling) {
            limiterGain_ = kCeiling / peak;
            limiterHeld_ = limiterHoldFrames_;
        } else if (peak > kCeiling) {
            limiterHeld_ = limiterHoldFrames_;  // the mix would still clip at full gain: stay down
        }
        for (int c = 0; c < channels_; ++c) frame[c] = std::clamp(frame[c] * limiterGain_, -kCeiling, kCeiling);
    }
}

void AudioMixer::mix(float* out, int frames) {
    std::fill(out, out + std::size_t(frames) * std::size_t(channels_), 0.0f);
    if (music_.clip) mixVoice(music_, out, frames);
    for (Voice& v : voices_) v.ended = !mixVoice(v, out, frames);
    std::erase_if(voices_, [](const Voice& v) { return v.ended; });
    limit(out, frames);
}

}  // namespace host
