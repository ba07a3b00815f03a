// The sounds of the scene, mixed in software: a voice starts for every audio source that was
// played since the last look (its play count went up), follows the source's volume and the
// listener volume, and ends when its clip runs out, when the source is stopped, or when the
// source's object is gone or inactive. Clips are resampled to the output rate. No device here:
// the desktop loop feeds mix() into SDL's queue, tests read it directly.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "host/world.h"

namespace host {

class AudioMixer {
public:
    explicit AudioMixer(int outputRate = 48000, int outputChannels = 2);

    // Once per frame, after the game has stepped.
    void update(World& world);
    // Writes `frames` frames of interleaved samples into `out`, advancing every voice.
    void mix(float* out, int frames);

    int voiceCount() const { return int(voices_.size()); }
    int outputRate() const { return rate_; }
    int outputChannels() const { return channels_; }

private:
    struct Voice {
        Ref<AudioSource> source;
        AudioClipRef clip;
        double position = 0;  // in clip frames
        float gain = 1;
        bool loop = false;
    };
    struct Seen {
        std::weak_ptr<ObjectLife> life;
        long playCount = 0;
        bool touched = false;
    };
    void follow(AudioSource& source, Seen& seen, float listener);
    static bool stoppedEarly(const AudioSource& source);

    int rate_, channels_;
    std::vector<Voice> voices_;
    std::map<const AudioSource*, Seen> seen_;
};

}  // namespace host
