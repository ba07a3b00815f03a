// The renderer's window side: a still scene is drawn once, and any change of what shows (or a
// lost picture) draws it again; quads on one picture share a draw call.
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

}  // namespace
