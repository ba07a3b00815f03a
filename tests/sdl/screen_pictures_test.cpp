// Pictures of the shipped screens at 4:3, 16:9, 21:9 and on a portrait phone: each shape shows
// the same 16:9 picture whole, scaled into the middle with bars beside it, so every button,
// crate and machine a player taps shows at every shape where a tap lands on it.
#include <gtest/gtest.h>

#include <cmath>

#include "host/sdl/offscreen_picture_writer.h"
#include "testkit/screen_table.h"
#include "testkit/test_world.h"

namespace {

struct Shape {
    const char* name;
    int width, height;
};
const Shape kReference{"16:9", 1280, 720};
const Shape kShapes[] = {{"4:3", 1024, 768}, {"21:9", 1680, 720}, {"portrait phone", 720, 1560}};

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first

    // The mean colour of a square around a screen point (pixels from the bottom-left corner).
    std::array<double, 3> around(host::Vec2 at, int half) const {
        std::array<double, 3> sum{};
        int n = 0;
        int cx = int(std::lround(at.x)), cy = height - 1 - int(std::lround(at.y));
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x) {
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                const std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
                for (int c = 0; c < 3; ++c) sum[std::size_t(c)] += p[c];
                ++n;
            }
        for (double& v : sum) v /= std::max(n, 1);
        return sum;
    }
};

class ScreenPictures : public testkit::TestWorld {
public:
    explicit ScreenPictures(const testkit::Screen& screen) : TestWorld(STACKSERVE_CONTENT_DIR) { testkit::openScreen(*this, screen); }
    Picture at(const Shape& s) {
        world().screen().width = s.width;
        world().screen().height = s.height;
        return {s.width, s.height, writer.render(world(), s.width, s.height)};
    }
    host::OffscreenPictureWriter writer{STACKSERVE_CONTENT_DIR};
};

}  // namespace

TEST(ScreenPictures, EveryShapeShowsTheWholeScreenWithItsTappableObjects) {
    for (const testkit::Screen& screen : testkit::screenTable()) {
        SCOPED_TRACE(screen.name);
        ScreenPictures w(screen);
        Picture reference = w.at(kReference);
        std::vector<host::Vec2> referencePoints;
        for (const testkit::ScreenObject& o : screen.objects)
            referencePoints.push_back(w->worldToScreenPoint(w.object(o.name).position()));
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(shape.name);
            Picture picture = w.at(shape);
            const host::ScreenRect vp = w->mainCamera()->require<host::Camera>().viewport(shape.width, shape.height);
            // Bars beside the picture, in the camera's bar colour (black).
            host::Vec2 bar = vp.x > 0 ? host::Vec2{vp.x / 2, float(shape.height) / 2} : host::Vec2{float(shape.width) / 2, vp.y / 2};
            auto barColour = picture.around(bar, 2);
            EXPECT_LT(barColour[0] + barColour[1] + barColour[2], 3) << "no bar at " << bar.x << "," << bar.y;
            // Each object shows as in the 16:9 picture, scaled: the same colours around it.
            for (std::size_t i = 0; i < screen.objects.size(); ++i) {
                SCOPED_TRACE(screen.objects[i].name);
                host::Vec2 at = w->worldToScreenPoint(w.object(screen.objects[i].name).position());
                int half = std::max(2, int(vp.height * 0.03f));
                auto seen = picture.around(at, half);
                auto expected = reference.around(referencePoints[i], int(720 * 0.03f));
                for (int ch = 0; ch < 3; ++ch)
                    EXPECT_NEAR(seen[std::size_t(ch)], expected[std::size_t(ch)], 24) << "channel " << ch << " at " << at.x << "," << at.y;
            }
        }
    }
}
