#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/assets.h"
#include "recorder.h"

using ::testing::HasSubstr;

namespace {

host::Assets assets() { return host::Assets(hosttest::kContent); }

TEST(Assets, PngBecomesRgbaTopRowFirst) {
    auto a = assets();
    auto t = a.texture("pictures/red.png");
    EXPECT_EQ(t->path, "pictures/red.png");
    EXPECT_EQ(t->width, 4);
    EXPECT_EQ(t->height, 2);
    ASSERT_EQ(t->rgba.size(), 4u * 2u * 4u);
    EXPECT_EQ(t->rgba[0], 255);
    EXPECT_EQ(t->rgba[1], 0);
    EXPECT_EQ(t->rgba[3], 255);
    EXPECT_EQ(a.texture("pictures/red.png"), t);  // loaded once, shared
}

TEST(Assets, WavLengthComesFromTheDataSizeForEverySampleFormat) {
    struct Case {
        const char* path;
        double seconds;
        int rate, channels;
        float first;
    };
    for (Case c : {Case{"sounds/beep.wav", 0.5, 22050, 1, 0.0f}, Case{"sounds/click8.wav", 0.25, 8000, 2, 0.0f},
                   Case{"sounds/float.wav", 0.1, 1000, 1, 0.5f}}) {
        SCOPED_TRACE(c.path);
        auto a = assets();
        auto clip = a.audioClip(c.path);
        EXPECT_NEAR(clip->lengthSeconds, c.seconds, 1e-9);
        EXPECT_EQ(clip->sampleRate, c.rate);
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->samples.size(), std::size_t(c.seconds * c.rate * c.channels + 0.5));
        EXPECT_NEAR(clip->samples[0], c.first, 1e-6);
    }
    auto a = assets();
    auto click = a.audioClip("sounds/click8.wav");
    EXPECT_NEAR(click->samples[1], 127.0f / 128.0f, 1e-6);  // 8-bit samples are unsigned
}

TEST(Assets, MaterialCarriesColourAndTexture) {
    auto a = assets();
    auto m = a.material("materials/red.json");
    EXPECT_EQ(m->color, (host::Color{1, 0, 0, 0.5f}));
    ASSERT_TRUE(m->mainTexture);
    EXPECT_EQ(m->mainTexture, a.texture("pictures/red.png"));
    EXPECT_EQ(m->name, "materials/red.json");
}

TEST(Assets, BundledFontsAreAccepted) {
    host::Assets a(STACKSERVE_CONTENT_DIR);
    for (const char* f : {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf", "fonts/DroidSansFallbackFull.ttf"})
        EXPECT_EQ(a.font(f)->path, f);
}

TEST(Assets, BadFilesAreRefusedNamingThePath) {
    struct Case {
        const char* what;
        std::function<void(host::Assets&)> load;
        const char* message;
    };
    std::vector<Case> cases = {
        {"missing picture", [](auto& a) { a.texture("pictures/nope.png"); }, "pictures/nope.png: cannot open file"},
        {"damaged picture", [](auto& a) { a.texture("pictures/broken.png"); }, "pictures/broken.png: not a readable PNG"},
        {"text as sound", [](auto& a) { a.audioClip("sounds/not_a_sound.wav"); }, "sounds/not_a_sound.wav: not a WAV file"},
        {"text as font", [](auto& a) { a.font("not_a_font.ttf"); }, "not_a_font.ttf: not a TrueType/OpenType font"},
        {"missing font", [](auto& a) { a.font("fonts/nope.ttf"); }, "fonts/nope.ttf: cannot open file"},
        {"material key", [](auto& a) { a.material("materials/bad_key.json"); }, "materials/bad_key.json: unknown key \"colour\""},
        {"material json", [](auto& a) { a.material("pictures/red.png"); }, "pictures/red.png: bad JSON"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = assets();
        try {
            c.load(a);
            ADD_FAILURE() << "accepted";
        } catch (const host::AssetError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

}  // namespace
