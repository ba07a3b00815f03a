#include "host/sdl/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/ogg_vorbis.h"
#include "sdl/scene_helpers.h"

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

struct Speaker {
    std::unique_ptr<World> world = desktop_test::emptyWorld();
    AudioMixer mixer{48000, 2};
    Object& object = world->createObject("Speaker");
    AudioSource& source = object.add<AudioSource>();

    // Mixes `frames` frames and returns the first left sample.
    float listen(int frames = 480) {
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
    s.listen(48000);
    s.world->step(1.0);
    s.mixer.update(*s.world);
    EXPECT_FLOAT_EQ(s.listen(), 0.5f);
    s.source.stop();
    s.mixer.update(*s.world);
    EXPECT_EQ(s.mixer.voiceCount(), 0);
}

namespace {
// A clip whose sample i is i / n: a mixed sample shows where in the clip the voice is.
AudioClipRef rampClip(int frames, int rate = 48000) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    for (int i = 0; i < frames; ++i) clip->samples.push_back(float(i) / float(frames));
    clip->lengthSeconds = double(frames) / rate;
    return clip;
}

AudioClipRef sineClip(double hz, float amplitude, double seconds = 1.0, int rate = 48000) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    for (int i = 0; i < int(seconds * rate); ++i) clip->samples.push_back(amplitude * float(std::sin(2 * M_PI * hz * i / rate)));
    clip->lengthSeconds = seconds;
    return clip;
}

// The amplitude of one frequency in the left channel (a single-bin Fourier transform).
double amplitudeAt(const std::vector<float>& stereo, double hz, int rate = 48000) {
    double re = 0, im = 0;
    std::size_t frames = stereo.size() / 2;
    for (std::size_t i = 0; i < frames; ++i) {
        re += stereo[i * 2] * std::cos(2 * M_PI * hz * double(i) / rate);
        im += stereo[i * 2] * std::sin(2 * M_PI * hz * double(i) / rate);
    }
    return 2 * std::sqrt(re * re + im * im) / double(frames);
}
}  // namespace

TEST(AudioMixer, TheTunePlaysInALoopAtTheMusicVolumeAndSoundsAtTheSoundVolume) {
    Speaker s;
    s.world->audio().playMusic(steadyClip(0.01, 48000, 0.4f));  // 480 frames, looped
    s.world->audio().setMusicVolume(0.5f);
    s.mixer.update(*s.world);
    EXPECT_TRUE(s.mixer.musicPlaying());
    EXPECT_EQ(s.mixer.voiceCount(), 0) << "the tune is not a sound";
    s.listen(4800);
    EXPECT_FLOAT_EQ(s.listen(), 0.2f);

    s.source.clip = steadyClip(1.0, 48000, 0.3f);
    s.source.play();
    s.world->audio().setSoundVolume(0.5f);
    s.world->audio().setMusicVolume(0);
    s.mixer.update(*s.world);
    EXPECT_FLOAT_EQ(s.listen(), 0.15f);

    s.world->audio().setMusicVolume(1);
    s.world->setListenerVolume(0);  // the pause mutes the tune too
    s.mixer.update(*s.world);
    EXPECT_FLOAT_EQ(s.listen(), 0);

    s.world->setListenerVolume(1);
    s.world->audio().stopMusic();
    s.mixer.update(*s.world);
    EXPECT_FALSE(s.mixer.musicPlaying());
    EXPECT_FLOAT_EQ(s.listen(), 0.15f);
}

// A tune kept encoded is decoded as it plays, and sounds exactly as the whole clip would: at the
// clip's own rate the mixed frames are its samples, through the loop's end and on into the next.
TEST(AudioMixer, AStreamedTuneSoundsLikeTheWholeClipThroughTheLoop) {
    Assets assets(STACKSERVE_TEST_FIXTURES "/host");
    AudioClipRef tune = assets.audioClip("sounds/tune.ogg");
    ASSERT_TRUE(tune->encoded);
    ASSERT_TRUE(tune->samples.empty());
    std::vector<float> whole = decodeOgg(tune->path, *tune->encoded, readOggFormat(tune->path, *tune->encoded));

    auto world = desktop_test::emptyWorld();
    AudioMixer mixer{tune->sampleRate, 1};
    world->audio().playMusic(tune);
    mixer.update(*world);
    ASSERT_TRUE(mixer.musicPlaying());
    std::vector<float> heard;
    for (int i = 0; i < 45; ++i) {  // 45 x 2000 frames: the 9 s loop and a quarter again
        std::vector<float> out(2000);
        mixer.mix(out.data(), 2000);
        heard.insert(heard.end(), out.begin(), out.end());
    }
    std::size_t wrong = 0;
    for (std::size_t k = 0; k < heard.size(); ++k)
        if (std::fabs(heard[k] - whole[k % whole.size()]) > 1e-6f) ++wrong;
    EXPECT_EQ(wrong, 0u) << "of " << heard.size() << " frames";
}

TEST(AudioMixer, TheSameTuneAskedForAgainPlaysOnWhileAnotherStartsFromItsBeginning) {
    Speaker s;
    AudioClipRef menu = rampClip(48000), level = rampClip(24000);
    s.world->audio().playMusic(menu);
    s.mixer.update(*s.world);
    s.listen(12000);  // a quarter of the way in

    s.world->audio().playMusic(menu);  // the next menu scene asks for the same tune
    s.world->step();
    s.mixer.update(*s.world);
    EXPECT_NEAR(s.listen(1), 0.25f, 1e-4);

    s.world->audio().playMusic(level);
    s.mixer.update(*s.world);
    EXPECT_FLOAT_EQ(s.listen(1), 0);

    s.world->audio().stopMusic();  // stopped and asked again within one frame: starts over
    s.world->audio().playMusic(level);
    s.listen(100);
    s.mixer.update(*s.world);
    EXPECT_FLOAT_EQ(s.listen(1), 0);
}

TEST(AudioMixer, ManyLoudSoundsAtOnceStayInRangeAndKeepTheirLevelsAgainstEachOther) {
    std::unique_ptr<World> world = desktop_test::emptyWorld();
    AudioMixer mixer{48000, 2};
    // Eight sounds near full scale: two marked tones (one twice the other) and six others.
    const std::pair<double, float> tones[] = {{500, 0.9f}, {700, 0.45f}, {900, 0.9f}, {1100, 0.9f},
                                              {1300, 0.9f}, {1500, 0.9f}, {1700, 0.9f}, {1900, 0.9f}};
    for (auto [hz, amplitude] : tones) {
        auto& source = world->createObject("Sound").add<AudioSource>();
        source.clip = sineClip(hz, amplitude);
        source.play();
    }
    mixer.update(*world);
    ASSERT_EQ(mixer.voiceCount(), 8);

    std::vector<float> out(24000 * 2);
    mixer.mix(out.data(), 24000);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, AudioMixer::kCeiling);
    EXPECT_GT(peak, 0.5f) << "turned down, not silenced";

    // Over a steady stretch, the 700 Hz tone is still half the 500 Hz one: the whole mix was
    // turned down as one, with no peaks cut off.
    std::vector<float> steady(out.begin() + 9600 * 2, out.begin() + 19200 * 2);
    double a500 = amplitudeAt(steady, 500), a700 = amplitudeAt(steady, 700);
    EXPECT_GT(a500, 0.05);
    EXPECT_NEAR(a700 / a500, 0.5, 0.01);
    EXPECT_LT(amplitudeAt(steady, 300) / a500, 0.01) << "no distortion products";
}

TEST(AudioMixer, OneSoundUnderTheCeilingPassesUntouchedAndTheLevelComesBackAfterABurst) {
    Speaker s;
    s.source.clip = steadyClip(2.0, 48000, 0.89f);  // our sounds peak at -1 dB
    s.source.play();
    s.mixer.update(*s.world);
    EXPECT_FLOAT_EQ(s.listen(), 0.89f);

    auto& other = s.world->createObject("Burst").add<AudioSource>();
    other.clip = steadyClip(0.05, 48000, 0.89f);
    other.play();
    s.mixer.update(*s.world);
    EXPECT_NEAR(s.listen(2400), AudioMixer::kCeiling, 1e-5);  // two together: limited
    s.listen(24000);  // the burst is over and half a second has passed
    EXPECT_FLOAT_EQ(s.listen(), 0.89f);
}
