// What the backends draw and play: a renderer's own material, and an audio source's playing
// state, which follows the real clock whatever the game's time scale.
#include <gtest/gtest.h>

#include "host/host.h"

using host::Color;

namespace {
const Color kRed{1, 0, 0, 1};
const Color kGrey{0.5f, 0.5f, 0.5f, 1};

host::AudioClipRef clipOf(double seconds) {
    auto clip = std::make_shared<host::AudioClip>();
    clip->path = "sounds/test.wav";
    clip->lengthSeconds = seconds;
    return clip;
}

// Steps the world through `seconds` of real time in frames of 0.02 s.
void runReal(host::World& w, double seconds) {
    for (int i = 0, n = int(seconds / 0.02 + 0.5); i < n; ++i) w.step(0.02);
}
}  // namespace

// --- renderer materials ---------------------------------------------------------------------

TEST(RendererMaterial, TintingOneRendererLeavesOthersOnTheSameMaterialAlone) {
    host::World w(nullptr);
    auto shared = std::make_shared<host::Material>();
    shared->name = "plate";
    shared->mainTexture = std::make_shared<host::Texture>();
    shared->mainTextureScale = {2, 2};
    auto& a = w.createObject("A").add<host::Renderer>();
    auto& b = w.createObject("B").add<host::Renderer>();
    a.setSharedMaterial(shared);
    b.setSharedMaterial(shared);

    a.material().color = kGrey;
    EXPECT_EQ(a.material().color, kGrey);
    EXPECT_EQ(b.sharedMaterial()->color, Color::white());
    EXPECT_EQ(shared->color, Color::white());
    // The copy keeps everything else of the material it came from.
    EXPECT_EQ(a.sharedMaterial()->mainTexture, shared->mainTexture);
    EXPECT_EQ(a.sharedMaterial()->mainTextureScale, (host::Vec2{2, 2}));
    EXPECT_EQ(a.sharedMaterial()->name, "plate");
}

TEST(RendererMaterial, TheCopyIsMadeOnceAndDroppedWhenASharedMaterialIsSet) {
    host::World w(nullptr);
    auto& r = w.createObject("A").add<host::Renderer>();
    host::Material* own = &r.material();
    own->color = kRed;
    EXPECT_EQ(&r.material(), own);  // no new copy on later calls
    EXPECT_EQ(r.material().color, kRed);

    auto next = std::make_shared<host::Material>();
    r.setSharedMaterial(next);
    EXPECT_EQ(r.sharedMaterial(), next);
    r.material().color = kGrey;
    EXPECT_EQ(next->color, Color::white());
}

// A customer gets its mood material every frame and a tint while a plate is near: the tint's copy
// reuses the renderer's last own material, unless something still holds that one.
TEST(RendererMaterial, ATintAfterASharedMaterialReusesTheLastOwnCopyWhenNobodyHoldsIt) {
    host::World w(nullptr);
    auto& r = w.createObject("Customer").add<host::Renderer>();
    auto calm = std::make_shared<host::Material>();
    calm->name = "customer mood calm, a name too long to fit in place";
    calm->color = kRed;
    r.setSharedMaterial(calm);
    host::Material* first = &r.material();
    first->color = kGrey;
    for (int frame = 0; frame < 3; ++frame) {
        r.setSharedMaterial(calm);
        host::Material& tinted = r.material();
        EXPECT_EQ(&tinted, first);
        EXPECT_EQ(tinted.color, kRed);  // a fresh copy of the shared one, not last frame's tint
        EXPECT_EQ(tinted.name, calm->name);
        tinted.color = kGrey;
    }
    host::MaterialRef held = r.sharedMaterial();  // a draw list of the last frame, say
    r.setSharedMaterial(calm);
    EXPECT_NE(&r.material(), held.get());
    EXPECT_EQ(held->color, kGrey);
    EXPECT_EQ(calm->color, kRed);
}

// A template whose renderer was tinted when it was loaded (its "color" field) must not make all
// its clones share one material: tinting one clone would tint every other.
TEST(RendererMaterial, ClonesOfATintedObjectTintOnlyThemselves) {
    host::World w(nullptr);
    host::Object& original = w.createObject("Customer");
    auto& r = original.add<host::Renderer>();
    r.material().color = kRed;

    host::Object& first = w.instantiate(original);
    host::Object& second = w.instantiate(original);
    EXPECT_EQ(first.get<host::Renderer>()->sharedMaterial()->color, kRed);

    first.get<host::Renderer>()->material().color = kGrey;
    EXPECT_EQ(first.get<host::Renderer>()->sharedMaterial()->color, kGrey);
    EXPECT_EQ(second.get<host::Renderer>()->sharedMaterial()->color, kRed);
    EXPECT_EQ(original.get<host::Renderer>()->sharedMaterial()->color, kRed);
    second.get<host::Renderer>()->material().color = Color::white();
    EXPECT_EQ(original.get<host::Renderer>()->sharedMaterial()->color, kRed);
    original.get<host::Renderer>()->material().color = kGrey;  // and the other way round
    EXPECT_EQ(second.get<host::Renderer>()->sharedMaterial()->color, Color::white());
}

TEST(RendererMaterial, ClonesOfAnUntintedObjectShareItsMaterial) {
    host::World w(nullptr);
    host::Object& original = w.createObject("Patty");
    auto shared = std::make_shared<host::Material>();
    original.add<host::Renderer>().setSharedMaterial(shared);
    host::Object& clone = w.instantiate(original);
    EXPECT_EQ(clone.get<host::Renderer>()->sharedMaterial(), shared);
    clone.get<host::Renderer>()->material().color = kGrey;
    EXPECT_EQ(shared->color, Color::white());
}

// --- audio sources --------------------------------------------------------------------------

TEST(AudioSourceState, PlaysForTheClipsLengthInRealTime) {
    struct Case {
        const char* name;
        float timeScale;
    };
    const Case cases[] = {{"normal speed", 1}, {"paused", 0}, {"double speed", 2}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        host::World w(nullptr);
        auto& source = w.createObject("Grill").add<host::AudioSource>();
        source.clip = clipOf(0.5);
        w.time().setTimeScale(c.timeScale);
        w.step(0.02);
        EXPECT_FALSE(source.isPlaying());
        source.play();
        EXPECT_TRUE(source.isPlaying());
        runReal(w, 0.46);
        EXPECT_TRUE(source.isPlaying());
        runReal(w, 0.06);
        EXPECT_FALSE(source.isPlaying());
    }
}

TEST(AudioSourceState, ListenerVolumeDoesNotChangeWhetherASourcePlays) {
    host::World w(nullptr);
    w.setListenerVolume(0);
    auto& source = w.createObject("Bin").add<host::AudioSource>();
    source.clip = clipOf(1);
    source.play();
    runReal(w, 0.5);
    EXPECT_TRUE(source.isPlaying());
}

TEST(AudioSourceState, PlayingAgainRestartsTheClip) {
    host::World w(nullptr);
    auto& source = w.createObject("Source").add<host::AudioSource>();
    source.clip = clipOf(0.3);
    source.play();
    runReal(w, 0.2);
    source.play();
    EXPECT_EQ(source.playCount(), 2);
    EXPECT_DOUBLE_EQ(source.startedAt(), w.time().realtimeSinceStartup());
    runReal(w, 0.2);
    EXPECT_TRUE(source.isPlaying());  // 0.4 s after the first play, 0.2 s after the second
    runReal(w, 0.2);
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSourceState, LoopingPlaysUntilStoppedAndNoClipNeverPlays) {
    host::World w(nullptr);
    auto& looping = w.createObject("Coffee maker").add<host::AudioSource>();
    looping.clip = clipOf(0.1);
    looping.loop = true;
    looping.play();
    runReal(w, 1);
    EXPECT_TRUE(looping.isPlaying());
    looping.stop();
    EXPECT_FALSE(looping.isPlaying());

    auto& silent = w.createObject("Silent").add<host::AudioSource>();
    silent.play();
    EXPECT_FALSE(silent.isPlaying());
    EXPECT_EQ(silent.playCount(), 1);

    auto& stopped = w.createObject("Stopped").add<host::AudioSource>();
    stopped.clip = clipOf(5);
    stopped.play();
    stopped.stop();
    EXPECT_FALSE(stopped.isPlaying());
}

// A clone has not played anything yet, even when its original is playing: otherwise the
// play-if-idle rule would keep it silent, and a backend would start the original's sound anew.
TEST(AudioSourceState, AClonedSourceStartsSilent) {
    host::World w(nullptr);
    host::Object& original = w.createObject("Candy jar");
    auto& source = original.add<host::AudioSource>();
    source.clip = clipOf(2);
    source.volume = 0.5f;
    source.play();
    w.step(0.02);

    host::Object& clone = w.instantiate(original);
    auto& copy = *clone.get<host::AudioSource>();
    EXPECT_FALSE(copy.isPlaying());
    EXPECT_EQ(copy.playCount(), 0);
    EXPECT_EQ(copy.startedAt(), -1);
    EXPECT_EQ(copy.clip, source.clip);  // the settings come along
    EXPECT_EQ(copy.volume, 0.5f);
    EXPECT_TRUE(source.isPlaying());
}
