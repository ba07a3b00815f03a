/*
 * Checks how the mixer turns the play state of a world's audio sources into output samples. A test
 * changes a source, its object or the listener volume, then calls update() so that the mixer picks
 * the change up, then mixes frames and looks at the samples or the voice count. Two clocks are
 * involved: stepping the world moves the source's time, while mixing moves the voice's position,
 * and several tests drive them apart on purpose.
 */
#include "host/desktop/audio_mixer.h"

#include <gtest/gtest.h>

#include "desktop/scene_helpers.h"

using namespace host;

namespace {

// A clip of constant level, so that a mixed sample shows the gain applied.
AudioClipRef steadyClip(double seconds, int rate = 24000, float level = 0.5f) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    clip->channels = 1;
    clip->samples.assign(std::size_t(seconds * rate), level);
    clip->lengthSeconds = seconds;
    return clip;
}

// Members are initialised in declaration order, so the world must come before the object made in
// it, and the object before its source.
struct Speaker {
    std::unique_ptr<World> world = desktop_test::emptyWorld();
    AudioMixer mixer{48000, 2};
    Object& object = world->createObject("Speaker");
    AudioSource& source = object.add<AudioSource>();

    // Mixes `frames` frames and returns the first left sample.
    float listen(int frames = 480) {
        // The output is interleaved stereo, two floats a frame. Each call also moves the playing
        // voices on by that many frames.
        std::vector<float> out(std::size_t(frames) * 2);
        mixer.mix(out.data(), frames);
        return out[0];
    }
};

}  // namespace

TEST(AudioMixer, APlayedSourceSoundsAtItsVolumeTimesTheListenerVolume) {
    Speaker s;
    s.source.clip = steadyClip(1.0);
    s.source.volume = 0.5f;
    s.world->setListenerVolume(0.5f);
    s.mixer.update(*s.world);
    EXPECT_EQ(s.mixer.voiceCount(), 0);  // nothing was played yet
    EXPECT_FLOAT_EQ(s.listen(), 0);

    s.source.play();
    s.mixer.update(*s.world);
    EXPECT_EQ(s.mixer.voiceCount(), 1);
    // Sample level, source volume and listener volume multiply: 0.125.
    EXPECT_FLOAT_EQ(s.listen(), 0.5f * 0.5f * 0.5f);

    s.world->setListenerVolume(0);  // the game's mute switch reaches voices already playing
    s.mixer.update(*s.world);
    EXPECT_FLOAT_EQ(s.listen(), 0);
}

TEST(AudioMixer, AClipIsResampledToTheOutputRateAndEndsWithItsLastSample) {
    Speaker s;
    s.source.clip = steadyClip(0.1, 22050);  // 2205 frames: 4800 frames at 48 kHz
    s.source.play();
    s.mixer.update(*s.world);
    std::vector<float> out(6000 * 2);
    s.mixer.mix(out.data(), 6000);
    // Frame n's left sample is at n * 2. The two probes lie ten frames either side of the end at
    // frame 4800, so the exact blend at the last sample doesn't matter.
    EXPECT_FLOAT_EQ(out[4790 * 2], 0.5f);
    EXPECT_FLOAT_EQ(out[4810 * 2], 0);
    EXPECT_EQ(s.mixer.voiceCount(), 0);
}

TEST(AudioMixer, StopOrALostObjectSilencesTheVoice) {
    enum class Ending { Stop, Deactivate, Destroy };
    for (Ending ending : {Ending::Stop, Ending::Deactivate, Ending::Destroy}) {
        Speaker s;
        s.source.clip = steadyClip(1.0);
        s.source.play();
        s.mixer.update(*s.world);
        ASSERT_EQ(s.mixer.voiceCount(), 1);
        if (ending == Ending::Stop) s.source.stop();
        if (ending == Ending::Deactivate) s.object.setActive(false);
        if (ending == Ending::Destroy) s.world->destroy(s.object);
        s.mixer.update(*s.world);
        EXPECT_EQ(s.mixer.voiceCount(), 0) << int(ending);
        EXPECT_FLOAT_EQ(s.listen(), 0) << int(ending);
    }
}

TEST(AudioMixer, TheTailStillPlaysWhenTheSourceStopsByTheClockBeforeTheSpeakerGetsThere) {
    Speaker s;
    s.source.clip = steadyClip(0.1);
    s.source.play();
    s.mixer.update(*s.world);
    s.world->step(0.15);  // the source's clock says done; the mixer, running ahead, is not
    s.mixer.update(*s.world);
    // Nothing has been mixed yet, so all 4800 output frames of the clip are still to come.
    EXPECT_EQ(s.mixer.voiceCount(), 1);
    EXPECT_FLOAT_EQ(s.listen(), 0.5f);
}

TEST(AudioMixer, PlayingAgainRestartsTheOneVoiceOfTheSource) {
    Speaker s;
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = 48000;
    clip->samples = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    clip->lengthSeconds = 10;  // long enough by the clock
    s.source.clip = clip;
    s.source.play();
    s.mixer.update(*s.world);
    s.listen(4);
    s.source.play();
    s.mixer.update(*s.world);
    EXPECT_EQ(s.mixer.voiceCount(), 1);
    // Four frames used up 0.1 to 0.4; a voice that had merely carried on would give 0.5 here.
    EXPECT_FLOAT_EQ(s.listen(1), 0.1f);
}

TEST(AudioMixer, ASourcePlayedWhileItsObjectWasInactiveStaysQuietWhenItWakes) {
    Speaker s;
    s.source.clip = steadyClip(1.0);
    s.object.setActive(false);
    s.mixer.update(*s.world);
    s.source.play();
    s.mixer.update(*s.world);
    s.object.setActive(true);
    s.mixer.update(*s.world);
    EXPECT_EQ(s.mixer.voiceCount(), 0);
}

TEST(AudioMixer, ALoopingSourcePlaysUntilStopped) {
    Speaker s;
    s.source.clip = steadyClip(0.01);
    s.source.loop = true;
    s.source.play();
    s.mixer.update(*s.world);
    // One pass is 480 output frames, so this mixes a hundred passes.
    s.listen(48000);
    s.world->step(1.0);
    s.mixer.update(*s.world);
    EXPECT_FLOAT_EQ(s.listen(), 0.5f);
    s.source.stop();
    s.mixer.update(*s.world);
    EXPECT_EQ(s.mixer.voiceCount(), 0);
}
