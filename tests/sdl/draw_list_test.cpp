/*
 * Every test here builds a small world, turns it into a draw list with buildDrawList and checks
 * the items' order, corners, texture coordinates and tints, so no window or graphics context is
 * needed. The list runs from back to front, which makes an item's index part of what is tested.
 * Corners are in device coordinates from -1 to 1: corner 0 is the bottom left, 2 the top right and
 * 3 the top left. The camera's view reaches 5 units up and down, so multiplying y by 5, or x by 5
 * times the aspect, gives world units again. Tests without text pass a null text source.
 */
#include "host/sdl/draw_list.h"

#include <gtest/gtest.h>

#include <map>

#include "sdl/scene_helpers.h"

using namespace host;
using desktop_test::addCamera;
using desktop_test::addQuad;

namespace {

// Tints stand in for names, as the tests here recognise an item by its colour. Objects whose order
// matters therefore need different colours.
std::vector<Color> tintsInOrder(const DrawList& list) {
    std::vector<Color> out;
    for (auto& item : list.items) out.push_back(item.tint);
    return out;
}

// Fixed-size pictures: 20 pixels wide per character, 10 pixels per line.
class FakeText : public TextImages {
public:
    // The returned pointer leads into the map, whose nodes stay put when other texts are added, so
    // earlier items keep valid images. The map must outlive the draw list. Only the text is the
    // key: asking for it again at another size overwrites the same entry with equal values.
    const TextImage* imageFor(const Font&, int pixelSize, const std::string& text, TextAnchor) override {
        lastPixelSize = pixelSize;
        auto& image = images[text];
        image = {1, int(text.size()) * 20, 10, 10};
        return &image;
    }
    std::map<std::string, TextImage> images;
    // The size asked for has no effect on the fake picture, so it is kept here for a test to
    // check; 0 means that no text was requested.
    int lastPixelSize = 0;
};

// Red is at full strength in kRed, so a shaded face shows up as a red value below 1.
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kGrey{.5f, .5f, .5f, 1};

}  // namespace

// The camera looks towards +z, so a larger z is farther away. The quads are created at depths 1, 5
// and 2, which is neither order of depth, so creation order cannot pass by luck.
TEST(DrawList, FartherObjectsAreDrawnFirstWhateverTheirCreationOrder) {
    auto world = desktop_test::emptyWorld();
    addCamera(*world);
    addQuad(*world, "Near", {0, 0, 1}, {1, 1, 1}, kRed);
    addQuad(*world, "Far", {0, 0, 5}, {1, 1, 1}, kGreen);
    addQuad(*world, "Middle", {0, 0, 2}, {1, 1, 1}, kGrey);
    EXPECT_EQ(tintsInOrder(buildDrawList(*world, 1280, 720, nullptr)), (std::vector<Color>{kGreen, kGrey, kRed}));
}

TEST(DrawList, EqualDepthsFollowSortingOrderThenCreationOrder) {
    auto world = desktop_test::emptyWorld();
    addCamera(*world);
    // This quad is created first, so creation order alone would put red at the front of the list.
    // Its sorting order of 5 has to move it behind the two quads left at the default.
    addQuad(*world, "OnTop", {0, 0, 0}, {1, 1, 1}, kRed).get<Renderer>()->sortingOrder = 5;
    addQuad(*world, "First", {0, 0, 0}, {1, 1, 1}, kGreen);
    addQuad(*world, "Second", {0, 0, 0}, {1, 1, 1}, kGrey);
    EXPECT_EQ(tintsInOrder(buildDrawList(*world, 1280, 720, nullptr)), (std::vector<Color>{kGreen, kGrey, kRed}));
}

// Everything that must be left out is green, so whichever of them slips through appears as an
// extra green entry beside the red one.
TEST(DrawList, LeavesOutHiddenDisabledDestroyedAndBehindTheCamera) {
    auto world = desktop_test::emptyWorld();
    addCamera(*world);
    addQuad(*world, "Shown", {0, 0, 0}, {1, 1, 1}, kRed);
    addQuad(*world, "Inactive", {0, 0, 0}, {1, 1, 1}, kGreen).setActive(false);
    Object& parent = world->createObject("HiddenParent");
    // The child stays active itself; only its parent is switched off, so the list has to consider
    // the ancestors too.
    addQuad(*world, "UnderInactiveParent", {0, 0, 0}, {1, 1, 1}, kGreen).setParent(&parent);
    parent.setActive(false);
    addQuad(*world, "Disabled", {0, 0, 0}, {1, 1, 1}, kGreen).get<Renderer>()->enabled = false;
    // The world is not stepped between this call and the building of the list, so a destroyed
    // object has to drop out at once.
    world->destroy(addQuad(*world, "Destroyed", {0, 0, 0}, {1, 1, 1}, kGreen));
    addQuad(*world, "BehindCamera", {0, 0, -11}, {1, 1, 1}, kGreen);
    EXPECT_EQ(tintsInOrder(buildDrawList(*world, 1280, 720, nullptr)), (std::vector<Color>{kRed}));
}

TEST(DrawList, NothingIsDrawnWithoutAMainCamera) {
    auto world = desktop_test::emptyWorld();
    addQuad(*world, "Lonely", {0, 0, 0}, {1, 1, 1}, kRed);
    EXPECT_TRUE(buildDrawList(*world, 1280, 720, nullptr).items.empty());
}

TEST(DrawList, QuadsLandWhereTheCameraSeesThem) {
    auto world = desktop_test::emptyWorld();
    Object& camera = addCamera(*world, {0.2f, 0.3f, 0.4f, 1});
    camera.setLocalPosition({1, 1, -10});
    // Relative to the camera the centre is (1.78, 2.5). The quad is 2 wide and 1 high, so it spans
    // x 0.78 to 2.78 and y 2 to 3; divided by 8.89 and 5 that gives about 0.09 to 0.31 and 0.4 to
    // 0.6.
    addQuad(*world, "Wide", {1 + 16.0f / 9, 1 + 2.5f, 0}, {2, 1, 1}, kRed);
    DrawList list = buildDrawList(*world, 1280, 720, nullptr);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.background, (Color{0.2f, 0.3f, 0.4f, 1}));
    // Half width 5 * 16/9; the quad's centre sits at (0.2, 0.5) of it in device coordinates.
    const auto& c = list.items[0].corners;
    float halfWidth = 5.0f * 16 / 9;
    EXPECT_NEAR(c[0].x, (16.0f / 9 - 1) / halfWidth, 1e-5);
    EXPECT_NEAR(c[2].x, (16.0f / 9 + 1) / halfWidth, 1e-5);
    EXPECT_NEAR(c[0].y, 2.0f / 5, 1e-5);
    EXPECT_NEAR(c[2].y, 3.0f / 5, 1e-5);
}

// On a 4:3 target a 16:9 camera draws into the middle three quarters of the height; the bars
// above and below come last, so nothing reaching beyond the designed view shows on them.
TEST(DrawList, ADesignAspectSqueezesThePictureIntoItsViewportAndBarsComeLast) {
    auto world = desktop_test::emptyWorld();
    Object& camera = addCamera(*world);
    camera.get<Camera>()->designAspect = 16.0f / 9.0f;
    camera.get<Camera>()->barColor = kGrey;
    addQuad(*world, "Edge", {16.0f / 9 * 5, 5, 0}, {2, 2, 1}, kRed);  // centred on the top-right corner
    // At 1024 pixels wide, 16:9 needs 576 of the 768 rows, which leaves a bar of 96 rows at each
    // end.
    DrawList list = buildDrawList(*world, 1024, 768, nullptr);
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(tintsInOrder(list), (std::vector<Color>{kRed, kGrey, kGrey}));
    const auto& c = list.items[0].corners;
    const float top = 576.0f / 768;  // the picture's top edge in device coordinates
    float halfWidth = 5.0f * 16 / 9;
    EXPECT_NEAR(c[0].x, 1 - 1 / halfWidth, 1e-5);
    // The quad spans y 4 to 6 units, squeezed by 0.75 to 0.6 and 0.9 in device coordinates. It
    // reaches past the picture's edge at 0.75 and is not clipped in the list; the bar drawn later
    // covers the excess.
    EXPECT_NEAR(c[0].y, top - top / 5, 1e-5);
    EXPECT_NEAR(c[2].y, top + top / 5, 1e-5);
    // The bars: below the picture and above it.
    EXPECT_NEAR(list.items[1].corners[0].y, -1, 1e-5);
    EXPECT_NEAR(list.items[1].corners[2].y, -top, 1e-5);
    EXPECT_NEAR(list.items[2].corners[0].y, top, 1e-5);
    EXPECT_NEAR(list.items[2].corners[2].y, 1, 1e-5);
    EXPECT_EQ(buildDrawList(*world, 1280, 720, nullptr).items.size(), 1u);  // no bars at 16:9
}

TEST(DrawList, TextureOffsetAndScaleMoveTheCoordinatesAndAskForRepeat) {
    struct Case {
        Vec2 offset, scale;
        float leftU, bottomV, rightU, topV;  // v counted from the picture's top row
        bool repeat;
    };
    // The material's offset counts from the bottom row, while v counts from the top: the bottom
    // corner gets 1 - offset and the top one 1 - offset - scale. Offset 0.25 with scale 0.5 gives
    // 0.75 and 0.25. Repeat is expected once a coordinate leaves 0 to 1, so ending exactly on 1
    // does not ask for it.
    const Case cases[] = {
        {{0, 0}, {1, 1}, 0, 1, 1, 0, false},
        {{0.5f, 0}, {0.5f, 1}, 0.5f, 1, 1, 0, false},     // the right half of a sheet
        {{0, 0.25f}, {1, 0.5f}, 0, 0.75f, 1, 0.25f, false},
        {{0.3f, 0}, {1, 1}, 0.3f, 1, 1.3f, 0, true},      // a scrolling belt
        {{0, 0}, {3, 1}, 0, 1, 3, 0, true},               // a tiled floor
    };
    for (const Case& k : cases) {
        auto world = desktop_test::emptyWorld();
        addCamera(*world);
        Object& o = addQuad(*world, "Sheet", {0, 0, 0}, {1, 1, 1}, kRed);
        Material& m = o.get<Renderer>()->material();
        m.mainTexture = desktop_test::solidTexture(2, 2, 255, 255, 255, 255);
        m.mainTextureOffset = k.offset;
        m.mainTextureScale = k.scale;
        DrawList list = buildDrawList(*world, 1280, 720, nullptr);
        ASSERT_EQ(list.items.size(), 1u);
        const auto& c = list.items[0].corners;
        SCOPED_TRACE(testing::Message() << "offset " << k.offset.x << "," << k.offset.y << " scale " << k.scale.x << ","
                                        << k.scale.y);
        EXPECT_NEAR(c[0].u, k.leftU, 1e-5);
        EXPECT_NEAR(c[0].v, k.bottomV, 1e-5);
        EXPECT_NEAR(c[2].u, k.rightU, 1e-5);
        EXPECT_NEAR(c[2].v, k.topV, 1e-5);
        EXPECT_EQ(list.items[0].repeat, k.repeat);
    }
}

// Seen straight on, a box's real top is edge-on and would not show, so the list carries an extra
// darker strip above the front. It comes first, so the front is drawn over it.
TEST(DrawList, ABoxSeenStraightOnShowsItsFrontAndADarkerTopBehindIt) {
    auto world = desktop_test::emptyWorld();
    addCamera(*world);
    addQuad(*world, "Crate", {0, 0, 0}, {2, 2, 2}, kRed, MeshKind::Box);
    DrawList list = buildDrawList(*world, 1280, 720, nullptr);
    ASSERT_EQ(list.items.size(), 2u);
    const DrawItem& top = list.items[0];
    const DrawItem& front = list.items[1];
    EXPECT_EQ(front.tint, kRed);
    EXPECT_LT(top.tint.r, front.tint.r);
    // The box is 2 units high around the origin, so its front ends 1 unit up, a fifth of the half
    // height.
    EXPECT_NEAR(front.corners[2].y, 1.0f / 5, 1e-5);
    EXPECT_NEAR(top.corners[0].y, front.corners[2].y, 1e-5);  // the top rests on the front's upper edge
    EXPECT_GT(top.corners[2].y, top.corners[0].y);
}

TEST(DrawList, ABoxTippedTowardsTheCameraShowsItsRealTop) {
    auto world = desktop_test::emptyWorld();
    addCamera(*world);
    Object& box = addQuad(*world, "Tipped", {0, 0, 0}, {1, 1, 1}, kRed, MeshKind::Box);
    box.setLocalEulerAngles({30, 0, 0});  // the top turns towards the camera
    DrawList list = buildDrawList(*world, 1280, 720, nullptr);
    ASSERT_EQ(list.items.size(), 2u);  // front and top, no made-up top
    // The untilted front keeps the full tint, so a red value below 1 on the first item shows that
    // a turned face is shaded.
    EXPECT_LT(list.items[0].tint.r, 1.0f);
}

TEST(DrawList, TextIsPlacedByItsAnchorAndSizedByCharacterSizeFontSizeAndScale) {
    struct Case {
        TextAnchor anchor;
        float left, top;  // world units, relative to the object
    };
    // "ab" is 40 x 10 pixels with 10-pixel lines: at 0.1 x 10 x scale 2 a line is 2 units,
    // so the block is 8 x 2 units.
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},      {TextAnchor::MiddleCenter, -4, 1},
                          {TextAnchor::LowerRight, -8, 2},    {TextAnchor::UpperCenter, -4, 0},
                          {TextAnchor::MiddleLeft, 0, 1},     {TextAnchor::LowerCenter, -4, 2}};
    for (const Case& k : cases) {
        auto world = desktop_test::emptyWorld();
        addCamera(*world);
        Object& o = world->createObject("Label");
        o.setLocalPosition({1, 1, 0});
        o.setLocalScale({2, 2, 2});
        auto& text = o.add<TextMesh>();
        text.text = "ab";
        text.font = std::make_shared<Font>(Font{"fonts/DejaVuSans.ttf"});
        text.characterSize = 0.1f;
        text.fontSize = 10;
        text.anchor = k.anchor;
        text.color = kGreen;
        // A new fake for each case ensures that the pixel size checked below comes from this
        // case's request.
        FakeText images;
        DrawList list = buildDrawList(*world, 1280, 720, &images);
        ASSERT_EQ(list.items.size(), 1u);
        SCOPED_TRACE(int(k.anchor));
        const auto& c = list.items[0].corners;
        const float halfWidth = 5.0f * 16 / 9;
        // Corner 3 is the block's top left, turned back into world units. For LowerRight the
        // object at (1, 1) gives a left edge of 1 - 8 = -7 and a top of 1 + 2 = 3.
        EXPECT_NEAR(c[3].x * halfWidth, 1 + k.left, 1e-4);
        EXPECT_NEAR(c[3].y * 5, 1 + k.top, 1e-4);
        EXPECT_NEAR((c[2].x - c[3].x) * halfWidth, 8, 1e-4);
        EXPECT_NEAR((c[3].y - c[0].y) * 5, 2, 1e-4);
        EXPECT_EQ(list.items[0].tint, kGreen);
        EXPECT_EQ(images.lastPixelSize, 144);  // 2 units of 72 pixels each on a 720-pixel screen
    }
}

// The quad and the text belong to one object at one depth, so depth cannot separate them; the text
// has to follow its quad or it would be hidden behind it.
TEST(DrawList, TextFollowsItsObjectsRendererAndIsDrawnOverIt) {
    auto world = desktop_test::emptyWorld();
    addCamera(*world);
    Object& button = addQuad(*world, "Button", {0, 0, 0}, {1, 1, 1}, kRed);
    auto& text = button.add<TextMesh>();
    text.text = "Play";
    text.font = std::make_shared<Font>(Font{"fonts/DejaVuSans.ttf"});
    FakeText images;
    DrawList shown = buildDrawList(*world, 1280, 720, &images);
    ASSERT_EQ(shown.items.size(), 2u);
    EXPECT_EQ(shown.items[0].textImage, nullptr);
    EXPECT_NE(shown.items[1].textImage, nullptr);

    // The text has no switch of its own here: turning off the renderer on the same object must
    // remove both items.
    button.get<Renderer>()->enabled = false;
    EXPECT_TRUE(buildDrawList(*world, 1280, 720, &images).items.empty());
}

TEST(DrawList, TheMeshSizeScalesTheShapeBeforeTheObjectsScale) {
    auto world = desktop_test::emptyWorld();
    addCamera(*world);
    Object& quad = addQuad(*world, "Icon", {0, 0, 0}, {0.5f, 0.5f, 1}, kRed);
    // Mesh size times scale gives the drawn size: 4 x 0.5 = 2 wide and 2 x 0.5 = 1 high.
    quad.get<Renderer>()->meshSize = {4, 2, 1};
    // The crate stands farther away than the icon, so its two faces take the first places although
    // it was created later.
    Object& box = addQuad(*world, "Crate", {0, 0, 1}, {1, 1, 1}, kGreen, MeshKind::Box);
    box.get<Renderer>()->meshSize = {2, 2, 2};
    DrawList list = buildDrawList(*world, 1280, 720, nullptr);
    ASSERT_EQ(list.items.size(), 3u);  // box top, box front, quad
    const float halfWidth = 5.0f * 16 / 9;
    const auto& q = list.items[2].corners;
    EXPECT_NEAR((q[2].x - q[0].x) * halfWidth, 2, 1e-4);
    EXPECT_NEAR((q[2].y - q[0].y) * 5, 1, 1e-4);
    const auto& front = list.items[1].corners;
    EXPECT_NEAR((front[2].x - front[0].x) * halfWidth, 2, 1e-4);
}

TEST(DrawList, PicturesStandUprightOnTheFacesTheGameTurnsTowardsTheCamera) {
    struct Case {
        const char* what;
        MeshKind mesh;
        Vec3 euler;
    };
    const Case cases[] = {
        {"a quad", MeshKind::Quad, {0, 0, 0}},
        {"a box's front", MeshKind::Box, {0, 0, 0}},
        {"a stacked item or order picture (its top)", MeshKind::Box, {90, 180, 0}},
        {"a drink turned round (its back)", MeshKind::Box, {0, 180, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto world = desktop_test::emptyWorld();
        addCamera(*world);
        Object& o = addQuad(*world, "Thing", {0, 0, 0}, {2, 1, 0.5f}, kRed, k.mesh);
        // The turns bring a different face of the box to the camera in each case, and each face's
        // picture must come out neither mirrored nor upside down.
        o.setLocalRotation(Quat::euler(k.euler));
        DrawList list = buildDrawList(*world, 1280, 720, nullptr);
        ASSERT_FALSE(list.items.empty());
        const DrawItem& face = list.items.back();  // the nearest face
        // The object is centred on the view and no corner lies on an axis, so the sign of x tells
        // left from right and the sign of y bottom from top, whichever order the turned face lists
        // its corners in.
        for (const DrawVertex& c : face.corners) {
            // Left on screen is the picture's left; bottom on screen its bottom row (v = 1).
            EXPECT_NEAR(c.u, c.x < 0 ? 0 : 1, 1e-5) << c.x << "," << c.y;
            EXPECT_NEAR(c.v, c.y < 0 ? 1 : 0, 1e-5) << c.x << "," << c.y;
        }
    }
}
