// The renderer's window side: a still scene is drawn once, and any change of what shows (or a
// lost picture) draws it again; quads on one picture share a draw call, and so do texts, which
// share text pages that give a gone text's place to the next; what a later opaque quad covers is
// left out.
#include "host/sdl/gl_renderer.h"

#include <gtest/gtest.h>

#include "host/sdl/gl.h"
#include "host/sdl/offscreen_picture_writer.h"
#include "scene_helpers.h"

namespace {

using namespace desktop_test;

TEST(GlRenderer, AStillSceneIsDrawnOnceAndAgainOnlyWhenWhatShowsChanges) {
    auto world = emptyWorld();
    addCamera(*world);
    host::Object& quad = addQuad(*world, "Quad", {0, 0, 1}, {2, 2, 1}, {1, 0, 0, 1});
    host::OffscreenPictureWriter writer(STACKSERVE_CONTENT_DIR);
    writer.render(*world, 160, 90);  // a current context and target
    host::GlRenderer renderer(STACKSERVE_CONTENT_DIR);

    EXPECT_TRUE(renderer.drawIfChanged(*world, 160, 90));
    EXPECT_FALSE(renderer.drawIfChanged(*world, 160, 90));
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    for (const Change& c : std::vector<Change>{
             {"moved", [&] { quad.setLocalPosition({1, 0, 1}); }},
             {"tinted", [&] { quad.require<host::Renderer>().material().color = {0, 1, 0, 1}; }},
             {"given a picture", [&] { quad.require<host::Renderer>().material().mainTexture = solidTexture(2, 2, 9, 9, 9, 255); }},
             {"hidden", [&] { quad.setActive(false); }},
             {"picture lost", [&] { renderer.invalidate(); }},
         }) {
        c.make();
        EXPECT_TRUE(renderer.drawIfChanged(*world, 160, 90)) << c.what;
        EXPECT_FALSE(renderer.drawIfChanged(*world, 160, 90)) << c.what;
    }
    EXPECT_TRUE(renderer.drawIfChanged(*world, 320, 180)) << "resized";
}

TEST(GlRenderer, QuadsOnTheSamePictureInARowShareOneDrawCall) {
    auto world = emptyWorld();
    addCamera(*world);
    auto picture = solidTexture(2, 2, 200, 0, 0, 255);
    for (int i = 0; i < 5; ++i)
        addQuad(*world, "Same" + std::to_string(i), {float(i), 0, 1}, {1, 1, 1}, {1, 1, 1, 1})
            .require<host::Renderer>().material().mainTexture = picture;
    addQuad(*world, "Plain", {0, 2, 1}, {1, 1, 1}, {1, 1, 1, 1});
    host::OffscreenPictureWriter writer(STACKSERVE_CONTENT_DIR);
    writer.render(*world, 160, 90);
    host::GlRenderer renderer(STACKSERVE_CONTENT_DIR);
    renderer.draw(*world, 160, 90);
    EXPECT_EQ(renderer.lastDrawCalls(), 2);
}

// Different small pictures share an atlas page, so quads on them in a row are one draw call too;
// each still shows its own picture, with nothing of its neighbours at its edges.
TEST(GlRenderer, QuadsOnDifferentPicturesInARowShareOneDrawCallAndKeepTheirColours) {
    auto world = emptyWorld();
    addCamera(*world);
    const std::uint8_t shades[5][3] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}, {0, 200, 200}};
    for (int i = 0; i < 5; ++i)
        addQuad(*world, "Picture" + std::to_string(i), {float(i) * 1.2f - 2.4f, 0, 1}, {1, 1, 1}, {1, 1, 1, 1})
            .require<host::Renderer>().material().mainTexture = solidTexture(8, 8, shades[i][0], shades[i][1], shades[i][2], 255);
    host::OffscreenPictureWriter writer(STACKSERVE_CONTENT_DIR);
    writer.render(*world, 320, 180);
    host::GlRenderer renderer(STACKSERVE_CONTENT_DIR);
    renderer.draw(*world, 320, 180);
    EXPECT_EQ(renderer.lastDrawCalls(), 1);
    std::vector<std::uint8_t> px(320 * 180 * 4);
    glReadPixels(0, 0, 320, 180, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    for (int i = 0; i < 5; ++i) {
        host::Vec3 centre = world->find("Picture" + std::to_string(i))->position();
        // The quad's centre and a pixel just inside its left edge (the camera shows x from -8.89
        // to 8.89: see scene_helpers.h).
        for (float dx : {0.0f, -0.47f}) {
            int x = int((centre.x + dx + 8.889f) / 17.778f * 320), y = 90;
            const std::uint8_t* p = &px[(std::size_t(y) * 320 + std::size_t(x)) * 4];
            SCOPED_TRACE("picture " + std::to_string(i) + " at x " + std::to_string(x));
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(int(p[c]), int(shades[i][c]), 2);
        }
    }
}

host::Object& addText(host::World& world, const std::string& text, host::Vec3 position) {
    host::Object& o = world.createObject(text);
    o.setLocalPosition(position);
    auto& mesh = o.add<host::TextMesh>();
    mesh.text = text;
    mesh.characterSize = 0.1f;
    mesh.fontSize = 12;  // 1.2 units: 21 pixels at 320 x 180
    return o;
}

std::vector<std::uint8_t> drawnPixels(const host::World& world, int& drawCalls) {
    host::GlRenderer renderer(STACKSERVE_CONTENT_DIR);
    renderer.draw(world, 320, 180);
    drawCalls = renderer.lastDrawCalls();
    std::vector<std::uint8_t> px(320 * 180 * 4);
    glReadPixels(0, 0, 320, 180, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// A background of coloured bands with an opaque counter over its lower half, and a
// see-through pane drawn between them reaching under the counter: above the counter every pixel
// is as with no counter at all (the background, cut to the rows that show, keeps its picture
// there), the counter covers the rest; a quad the counter hides wholly is not drawn at all.
TEST(GlRenderer, WhatAnOpaqueQuadDrawnLaterCoversIsLeftOutWithoutChangingAPixel) {
    auto bands = std::make_shared<host::Texture>();
    bands->width = 4;
    bands->height = 64;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 4; ++x) bands->rgba.insert(bands->rgba.end(), {std::uint8_t(y * 4), std::uint8_t(255 - y * 4), 90, 255});
    auto scene = [&](bool counter, bool hidden) {
        auto world = emptyWorld();
        addCamera(*world, {0, 0, 0, 1});
        addQuad(*world, "Background", {0, 0.5f, 3}, {17.8f, 9, 1}, {1, 1, 1, 1}).require<host::Renderer>().material().mainTexture = bands;
        addQuad(*world, "Pane", {-2, -1, 2}, {3, 4, 1}, {1, 1, 1, 0.5f});
        if (hidden)
            addQuad(*world, "Hidden", {4, -3, 2}, {1, 1, 1}, {1, 1, 1, 1}).require<host::Renderer>().material().mainTexture =
                solidTexture(8, 8, 0, 200, 0, 255);
        if (counter) addQuad(*world, "Counter", {0, -3, 1}, {17.8f, 4, 1}, {0.8f, 0.4f, 0.1f, 1});
        return world;
    };
    auto world = scene(true, false);
    host::OffscreenPictureWriter writer(STACKSERVE_CONTENT_DIR);
    writer.render(*world, 320, 180);
    int calls = 0;
    std::vector<std::uint8_t> covered = drawnPixels(*world, calls);
    std::vector<std::uint8_t> open = drawnPixels(*scene(false, false), calls);
    int counterTop = int((-1.0f + 5) * 18);  // the counter reaches y = -1: row 72 from the bottom
    int differing = 0, notCounter = 0;
    for (int row = 0; row < 180; ++row)
        for (int x = 0; x < 320; ++x) {
            const std::uint8_t* p = &covered[(std::size_t(row) * 320 + std::size_t(x)) * 4];
            const std::uint8_t* q = &open[(std::size_t(row) * 320 + std::size_t(x)) * 4];
            if (row >= counterTop)
                differing += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
            else
                notCounter += std::abs(p[0] - 204) > 1 || std::abs(p[1] - 102) > 1 || std::abs(p[2] - 26) > 1;
        }
    EXPECT_EQ(differing, 0) << "above the counter";
    EXPECT_EQ(notCounter, 0) << "the counter's rows";
    // Background, pane, counter: three calls; the hidden quad between pane and counter on a
    // picture of its own would make a fourth.
    drawnPixels(*scene(true, true), calls);
    EXPECT_EQ(calls, 3);
}

// Texts as a level shows them (the coins, the clock, an amount), one after another: one draw
// call, and each text's rows exactly as when it is drawn alone (where it is first in its page),
// so that neither its place in the page nor its neighbours there change a pixel.
TEST(GlRenderer, DifferentTextsInARowShareOneDrawCallAndShowTheirOwnPixels) {
    const std::vector<std::pair<std::string, float>> texts = {{"Coins 1250", 3}, {"1:23", 0}, {"+15 WOW", -3}};
    auto world = emptyWorld();
    addCamera(*world, {0, 0, 0, 1});
    for (const auto& [text, y] : texts) addText(*world, text, {0, y, 0});
    host::OffscreenPictureWriter writer(STACKSERVE_CONTENT_DIR);
    writer.render(*world, 320, 180);
    int calls = 0;
    std::vector<std::uint8_t> together = drawnPixels(*world, calls);
    EXPECT_EQ(calls, 1);
    for (const auto& [text, y] : texts) {
        SCOPED_TRACE(text);
        auto alone = emptyWorld();
        addCamera(*alone, {0, 0, 0, 1});
        addText(*alone, text, {0, y, 0});
        std::vector<std::uint8_t> own = drawnPixels(*alone, calls);
        // The text's band: 1.5 units either side of its middle (rows from the bottom).
        int first = int((y - 1.5f + 5) * 18), last = int((y + 1.5f + 5) * 18);
        int ink = 0, differing = 0;
        for (int row = std::max(first, 0); row < std::min(last, 180); ++row)
            for (int x = 0; x < 320; ++x) {
                std::size_t at = (std::size_t(row) * 320 + std::size_t(x)) * 4;
                if (own[at] > 128) ++ink;
                for (int c = 0; c < 3; ++c) differing += own[at + std::size_t(c)] != together[at + std::size_t(c)];
            }
        EXPECT_GT(ink, 40) << "the letters show";
        EXPECT_EQ(differing, 0);
    }
}

// A clock counting for a long while: each second's text leaves after a few frames, and its
// place in the page is used again, so every text stays on the first page; a text too wide for
// a page gets a texture of its own, the whole of it.
TEST(TtfTextImages, TextsThatComeAndGoReuseTheirPageAndAnOversizedOneGetsItsOwnTexture) {
    auto world = emptyWorld();
    host::OffscreenPictureWriter writer(STACKSERVE_CONTENT_DIR);
    writer.render(*world, 16, 16);  // a current context
    host::TtfTextImages images(STACKSERVE_CONTENT_DIR);
    const host::Font font{"fonts/DejaVuSans.ttf"};
    const host::TextImage* first = images.imageFor(font, 40, "0:00", host::TextAnchor::MiddleCenter);
    ASSERT_TRUE(first);
    const std::uintptr_t page = first->handle;
    EXPECT_GT(first->u1, first->u0);
    EXPECT_LT(first->u1, 0.5f) << "a small part of the page";
    for (int second = 1; second < 1000; ++second) {  // about twenty pages of pictures in all
        std::string clock = std::to_string(second / 60) + ":" + std::to_string(second % 60 / 10) + std::to_string(second % 10);
        const host::TextImage* image = images.imageFor(font, 40, clock, host::TextAnchor::MiddleCenter);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->handle, page) << clock;
        // Its place in the page is its own size exactly, so that it is drawn texel for texel.
        constexpr float kPage = host::FreeingAtlasPacker::kPageSize;
        ASSERT_FLOAT_EQ((image->u1 - image->u0) * kPage, float(image->width)) << clock;
        ASSERT_FLOAT_EQ((image->v1 - image->v0) * kPage, float(image->height)) << clock;
        images.endFrame(2);
    }
    const host::TextImage* wide = images.imageFor(font, 120, std::string(40, 'W'), host::TextAnchor::MiddleCenter);
    ASSERT_TRUE(wide);
    EXPECT_GT(wide->width, host::FreeingAtlasPacker::kPageSize);
    EXPECT_NE(wide->handle, page);
    EXPECT_EQ(wide->u0, 0);
    EXPECT_EQ(wide->v1, 1);
}

}  // namespace
