// Cost of mixing sound: the music channel plus N sounds playing at once, limiter included, for
// one 1024-frame block at 48 kHz stereo (21 ms of sound; the desktop mixes about that much a frame).
#include <benchmark/benchmark.h>

#include <cmath>

#include "host/sdl/audio_mixer.h"
#include "host/host.h"

namespace {

host::AudioClipRef tone(double hz, int rate, double seconds) {
    auto clip = std::make_shared<host::AudioClip>();
    clip->sampleRate = rate;
    for (int i = 0; i < int(seconds * rate); ++i) clip->samples.push_back(0.8f * float(std::sin(2 * M_PI * hz * i / rate)));
    clip->lengthSeconds = seconds;
    return clip;
}

void BM_MixBlock(benchmark::State& state) {
    host::World world(host::makeMemorySettingsStore());
    host::AudioMixer mixer(48000, 2);
    world.audio().playMusic(tone(220, 22050, 30));
    for (int i = 0; i < state.range(0); ++i) {
        auto& source = world.createObject("Sound").add<host::AudioSource>();
        source.clip = tone(400 + 100 * i, 22050, 30);
        source.loop = true;  // so every voice lasts the whole run
        source.play();
    }
    mixer.update(world);
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        mixer.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
    state.counters["voices"] = mixer.voiceCount();
}
BENCHMARK(BM_MixBlock)->Arg(0)->Arg(4)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
