// These run with no display at all: the pictures come from an EGL surfaceless context.
#include "host/sdl/offscreen_picture_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "sdl/scene_helpers.h"
#include "host/assets.h"

using namespace host;
using desktop_test::addCamera;
using desktop_test::addQuad;

namespace {

struct Pixel {
    int r, g, b;
};

Pixel at(const std::vector<std::uint8_t>& rgba, int width, int x, int yFromTop) {
    const std::uint8_t* p = &rgba[(std::size_t(yFromTop) * std::size_t(width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2]};
}

bool near(Pixel p, Pixel q, int tolerance = 3) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
}

std::string describe(Pixel p) {
    return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

}  // namespace

TEST(OffscreenPictures, TheNearerObjectCoversTheFartherOneOverTheCameraBackground) {
    auto world = desktop_test::emptyWorld();
    addCamera(*world, {0, 0, 1, 1});
    addQuad(*world, "Near", {0, 0, 1}, {2, 2, 1}, {1, 0, 0, 1});
    addQuad(*world, "Far", {0, 0, 3}, {4, 4, 1}, {0, 1, 0, 1});  // created later, drawn first
    OffscreenPictureWriter writer(STACKSERVE_CONTENT_DIR);
    auto rgba = writer.render(*world, 160, 90);
    // 9 pixels per unit: the red square spans 18 pixels, the green one 36, around (80, 45).
    EXPECT_TRUE(near(at(rgba, 160, 80, 45), {255, 0, 0})) << describe(at(rgba, 160, 80, 45));
    EXPECT_TRUE(near(at(rgba, 160, 80 + 14, 45), {0, 255, 0})) << describe(at(rgba, 160, 94, 45));
    EXPECT_TRUE(near(at(rgba, 160, 2, 2), {0, 0, 255})) << describe(at(rgba, 160, 2, 2));
}

TEST(OffscreenPictures, TexturesAreTintedAndTheirTransparentPartsShowWhatIsBehind) {
    auto world = desktop_test::emptyWorld();
    addCamera(*world, {0, 0, 0, 1});
    // Top half opaque white, bottom half fully transparent; tinted half-bright yellow.
    auto texture = std::make_shared<Texture>();
    texture->width = 4;
    texture->height = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texture->rgba.insert(texture->rgba.end(), {255, 255, 255, std::uint8_t(y < 2 ? 255 : 0)});
    Object& o = addQuad(*world, "Sign", {0, 0, 0}, {4, 4, 1}, {1, 1, 0, 1});
    o.get<Renderer>()->material().mainTexture = texture;
    OffscreenPictureWriter writer(STACKSERVE_CONTENT_DIR);
    auto rgba = writer.render(*world, 160, 90);
    EXPECT_TRUE(near(at(rgba, 160, 80, 36), {255, 255, 0})) << describe(at(rgba, 160, 80, 36));
    EXPECT_TRUE(near(at(rgba, 160, 80, 54), {0, 0, 0})) << describe(at(rgba, 160, 80, 54));
}

TEST(OffscreenPictures, TextIsDrawnInItsColour) {
    auto world = desktop_test::emptyWorld();
    addCamera(*world, {0, 0, 0, 1});
    Object& label = world->createObject("Label");
    auto& text = label.add<TextMesh>();
    text.text = "MMMM";
    text.font = std::make_shared<Font>(Font{"fonts/DejaVuSans-Bold.ttf"});
    text.characterSize = 0.1f;
    text.fontSize = 20;  // 2 units tall: a fifth of the screen's height
    text.color = {0, 1, 0, 1};
    OffscreenPictureWriter writer(STACKSERVE_CONTENT_DIR);
    auto rgba = writer.render(*world, 320, 180);
    int green = 0, other = 0;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x) {
            Pixel p = at(rgba, 320, x, y);
            if (p.g > 200 && p.r < 30 && p.b < 30) ++green;
            if (p.r > 30 || p.b > 30) ++other;
        }
    EXPECT_GT(green, 300);  // the letters
    EXPECT_EQ(other, 0);
    // Nothing far from the centre: the block is centred on the object.
    EXPECT_TRUE(near(at(rgba, 320, 5, 90), {0, 0, 0}));
    EXPECT_TRUE(near(at(rgba, 320, 314, 90), {0, 0, 0}));
}

TEST(OffscreenPictures, WritesAPngOfTheScreenSizeThatTheTextureLoaderReadsBack) {
    auto world = desktop_test::emptyWorld();
    world->screen().width = 64;
    world->screen().height = 36;
    addCamera(*world, {1, 0.5f, 0, 1});
    auto dir = std::filesystem::path(STACKSERVE_BINARY_DIR) / "desktop_test_pictures";
    std::filesystem::create_directories(dir);
    OffscreenPictureWriter writer(STACKSERVE_CONTENT_DIR);
    writer.write(*world, (dir / "frame.png").string());
    Assets assets(dir.string());
    TextureRef picture = assets.texture("frame.png");
    ASSERT_EQ(picture->width, 64);
    ASSERT_EQ(picture->height, 36);
    EXPECT_TRUE(near(at(picture->pixels(), 64, 10, 10), {255, 128, 0}, 2)) << describe(at(picture->pixels(), 64, 10, 10));
}

TEST(OffscreenPictures, AnUnwritablePathIsAPictureErrorNamingIt) {
    auto world = desktop_test::emptyWorld();
    addCamera(*world);
    OffscreenPictureWriter writer(STACKSERVE_CONTENT_DIR);
    try {
        writer.write(*world, "/nonexistent-folder/frame.png");
        FAIL() << "no error";
    } catch (const PictureError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/frame.png"), std::string::npos) << e.what();
    }
}

TEST(OffscreenPictures, CharactersMissingFromTheTextsFontComeFromTheBundledFonts) {
    // The CJK font has no Latin digits. Drawn from its own glyphs "1" would be an empty box
    // (hollow in the middle); borrowed from the Latin font its stem runs through the middle.
    auto world = desktop_test::emptyWorld();
    addCamera(*world, {0, 0, 0, 1});
    auto& text = world->createObject("Label").add<TextMesh>();
    text.text = "1";
    text.font = std::make_shared<Font>(Font{"fonts/DroidSansFallbackFull.ttf"});
    text.characterSize = 0.1f;
    text.fontSize = 40;
    OffscreenPictureWriter writer(STACKSERVE_CONTENT_DIR);
    auto rgba = writer.render(*world, 320, 180);
    int left = 320, right = -1, top = 180, bottom = -1;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x)
            if (at(rgba, 320, x, y).g > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left);
    EXPECT_GT(at(rgba, 320, (left + right) / 2, (top + bottom) / 2).g, 128);
}

// A camera laid out for 16:9 on a 4:3 and a 21:9 target: the picture fills the middle and
// bars cover the rest, even where an object reaches beyond the designed view.
TEST(OffscreenPictures, ADesignAspectLeavesBarsWhereTheScreenIsWiderOrTallerThanThePicture) {
    auto world = desktop_test::emptyWorld();
    Object& camera = addCamera(*world, {0, 0, 1, 1});
    camera.get<Camera>()->designAspect = 16.0f / 9.0f;
    camera.get<Camera>()->barColor = {0, 1, 0, 1};
    addQuad(*world, "Beyond", {0, 0, 0}, {40, 40, 1}, {1, 0, 0, 1});
    OffscreenPictureWriter writer(STACKSERVE_CONTENT_DIR);
    const Pixel red{255, 0, 0}, bar{0, 255, 0};
    struct Probe {
        int x, yFromTop;
        Pixel expected;
    };
    // 160 x 120: the picture is 160 x 90 from row 15 to row 104.
    auto tall = writer.render(*world, 160, 120);
    for (Probe p : {Probe{80, 60, red}, {80, 2, bar}, {80, 117, bar}, {2, 17, red}, {157, 102, red}})
        EXPECT_TRUE(near(at(tall, 160, p.x, p.yFromTop), p.expected)) << p.x << "," << p.yFromTop << ": " << describe(at(tall, 160, p.x, p.yFromTop));
    // 210 x 90: the picture is 160 x 90 from column 25 to column 184.
    auto wide = writer.render(*world, 210, 90);
    for (Probe p : {Probe{105, 45, red}, {2, 45, bar}, {207, 45, bar}, {27, 2, red}, {182, 87, red}})
        EXPECT_TRUE(near(at(wide, 210, p.x, p.yFromTop), p.expected)) << p.x << "," << p.yFromTop << ": " << describe(at(wide, 210, p.x, p.yFromTop));
}
