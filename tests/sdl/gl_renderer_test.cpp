// The renderer's window side: a still scene is drawn once, and any change of what shows (or a
// lost picture) draws it again; quads on one picture share a draw call.
#include "host/sdl/gl_renderer.h"

#include <gtest/gtest.h>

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

}  // namespace
