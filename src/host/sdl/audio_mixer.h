// The sounds of the scene, mixed in software: a voice starts for every audio source that was
// played since the last look (its play count went up), follows the source's volume, the sound
// volume and the listener volume, and ends when its clip runs out, when the source is stopped,
// or when the source's object is gone or inactive. The music channel plays the world's tune
// (World::audio) in a loop at the music volume; it belongs to no object, so it plays on through
// scene loads, and a new tune starts it over. Clips are resampled to the output rate; a clip
// kept encoded (a long Ogg Vorbis tune) is decoded a little ahead of where its voice plays.
// Several loud sounds at once never clip: a limiter turns the whole mix down as one (so every
// voice keeps its level against the others) and lets it back up over a fraction of a second.
// No device here: the desktop loop feeds mix() into SDL's queue, tests read it directly.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "host/ogg_vorbis.h"
#include "host/world.h"

namespace host {

class AudioMixer {
public:
    explicit AudioMixer(int outputRate = 48000, int outputChannels = 2);

    // Once per frame, after the game has stepped.
    void update(World& world);
    // Writes `frames` frames of interleaved samples into `out`, advancing every voice.
    void mix(float* out, int frames);

    int voiceCount() const { return int(voices_.size()); }  // sounds, not counting the music
    bool musicPlaying() const { return music_.clip != nullptr; }
    static constexpr float kCeiling = 0.98f;  // no output sample goes beyond it
    int outputRate() const { return rate_; }
    int outputChannels() const { return channels_; }

private:
    // A clip kept encoded (a tune) is decoded as the voice plays it: its frames since
    // `bufferStart` (counted through the loops: a looping stream starts over at its end) wait in
    // `buffer` until the voice is past them.
    struct Stream {
        std::shared_ptr<OggStream> decoder;
        std::vector<float> buffer;
        long bufferStart = 0;
        bool ended = false;
    };
    struct Voice {
        Ref<AudioSource> source;
        AudioClipRef clip;
        double position = 0;  // in clip frames
        float gain = 1;
        bool loop = false;
        bool ended = false;  // a non-looping clip ran out during the last mix
        Stream stream;
    };
    struct Seen {
        std::weak_ptr<ObjectLife> life;
        long playCount = 0;
        bool touched = false;
    };
    void follow(AudioSource& source, Seen& seen, float gain);
    void followMusic(World& world);
    static bool stoppedEarly(const AudioSource& source);
    // Adds the voice's next `frames` frames into `out`; false once a non-looping clip has ended.
    bool mixVoice(Voice& v, float* out, int frames) const;
    bool mixStream(Voice& v, float* out, int frames) const;
    static Voice voiceFor(AudioClipRef clip, bool loop);
    // Decodes until the stream holds frames up to `until` (or has ended).
    static void fill(Voice& v, long until);
    void limit(float* out, int frames);

    int rate_, channels_;
    std::vector<Voice> voices_;
    Voice music_;
    long musicStarts_ = 0;
    float limiterGain_ = 1;
    float limiterRelease_;  // gain regained per output frame
    int limiterHoldFrames_;
    int limiterHeld_ = 0;   // frames left before the gain may climb
    std::map<const AudioSource*, Seen> seen_;
};

}  // namespace host
