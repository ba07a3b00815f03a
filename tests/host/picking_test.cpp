// The main camera, screen/world conversion and raycasts: what a finger on the screen hits.
#include <gtest/gtest.h>

#include <functional>

#include "host/host.h"
#include "host/world_internals.h"

using host::Vec2;
using host::Vec3;

namespace {

// A 1280 x 720 screen and the usual orthographic camera: 10 world units high, 17.78 wide.
struct PickingWorld {
    host::World world{nullptr};
    host::Object& camera = makeCamera({0, 0, -10});

    host::Object& makeCamera(Vec3 at) {
        host::Object& c = world.createObject("Main Camera");
        c.setTag("MainCamera");
        c.setPosition(at);
        c.add<host::Camera>().orthographicSize = 5;
        return c;
    }
    host::Object& box(const std::string& name, Vec3 at, Vec3 size = {1, 1, 1}) {
        host::Object& o = world.createObject(name);
        o.setPosition(at);
        o.add<host::BoxCollider>().size = size;
        return o;
    }
    host::Object* hitAt(Vec2 screen) { return world.raycast(world.screenPointToRay(screen)).object; }
    std::string hitNameAt(Vec2 screen) {
        host::Object* o = hitAt(screen);
        return o ? o->name() : "(nothing)";
    }
};

void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

}  // namespace

// --- screen and world --------------------------------------------------------------------------

TEST(Picking, ScreenCornersAndCentreMapToTheCameraView) {
    PickingWorld p;
    p.camera.setPosition({3, 2, -10});
    struct Case {
        Vec2 screen;
        Vec3 world;
    };
    const float halfWidth = 5.0f * 1280 / 720;
    const Case cases[] = {
        {{640, 360}, {3, 2, -10}},
        {{0, 0}, {3 - halfWidth, -3, -10}},
        {{1280, 720}, {3 + halfWidth, 7, -10}},
        {{1280, 0}, {3 + halfWidth, -3, -10}},
        {{320, 540}, {3 - halfWidth / 2, 4.5f, -10}},
    };
    for (auto& c : cases) {
        Vec3 w = p.world.screenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        EXPECT_NEAR(w.z, c.world.z, 1e-4f);
        expectNear(p.world.worldToScreenPoint(c.world), c.screen);
        // The depth of a world point does not move it on the screen.
        expectNear(p.world.worldToScreenPoint({c.world.x, c.world.y, 4}), c.screen);
    }
}

TEST(Picking, TheViewFollowsOrthographicSizeAndScreenShape) {
    PickingWorld p;
    p.camera.get<host::Camera>()->orthographicSize = 2;
    p.world.screen() = {800, 800};
    Vec3 corner = p.world.screenToWorldPoint({800, 800});
    EXPECT_NEAR(corner.x, 2, 1e-5f);
    EXPECT_NEAR(corner.y, 2, 1e-5f);
}

// --- the design shape: bars beside the picture ----------------------------------------------------

// The screen shapes a player may hold, from a portrait phone to an ultra-wide window.
struct Shape {
    const char* name;
    int width, height;
    host::ScreenRect viewport;  // where the 16:9 picture lands
};
const Shape kShapes[] = {
    {"16:9", 1280, 720, {0, 0, 1280, 720}},
    {"4:3", 1024, 768, {0, 96, 1024, 576}},
    {"21:9", 1680, 720, {200, 0, 1280, 720}},
    {"portrait phone", 720, 1560, {0, 577.5f, 720, 405}},
};

TEST(Picking, ADesignAspectFitsThePictureWholeInTheMiddleOfAnyScreen) {
    host::Camera camera;
    camera.designAspect = 16.0f / 9.0f;
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        host::ScreenRect vp = camera.viewport(s.width, s.height);
        EXPECT_NEAR(vp.x, s.viewport.x, 0.01f);
        EXPECT_NEAR(vp.y, s.viewport.y, 0.01f);
        EXPECT_NEAR(vp.width, s.viewport.width, 0.01f);
        EXPECT_NEAR(vp.height, s.viewport.height, 0.01f);
    }
    camera.designAspect = 0;  // the screen's own shape: the whole screen
    host::ScreenRect whole = camera.viewport(1024, 768);
    EXPECT_EQ(whole.x, 0);
    EXPECT_EQ(whole.y, 0);
    EXPECT_EQ(whole.width, 1024);
    EXPECT_EQ(whole.height, 768);
}

// Whatever the screen's shape, the camera shows the same world rectangle (x in [-8.89, 8.89],
// y in [-5, 5]), and a tap where an object shows lands on it, even at the picture's edges.
TEST(Picking, ATapWhereAnObjectShowsHitsItAtEveryScreenShape) {
    PickingWorld p;
    p.camera.get<host::Camera>()->designAspect = 16.0f / 9.0f;
    const float halfWidth = 5.0f * 16 / 9;
    const Vec3 spots[] = {{0, 0, 0}, {-halfWidth + 0.3f, 4.7f, 0}, {halfWidth - 0.3f, -4.7f, 0},
                          {halfWidth - 0.3f, 4.7f, 0}, {-halfWidth + 0.3f, -4.7f, 0}};
    int n = 0;
    for (const Vec3& at : spots) p.box("Spot" + std::to_string(n++), at, {0.5f, 0.5f, 0.2f});
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        p.world.screen() = {s.width, s.height};
        // The picture's corners are the corners of the designed view.
        Vec3 lowLeft = p.world.screenToWorldPoint({s.viewport.x, s.viewport.y});
        Vec3 highRight = p.world.screenToWorldPoint({s.viewport.x + s.viewport.width, s.viewport.y + s.viewport.height});
        EXPECT_NEAR(lowLeft.x, -halfWidth, 1e-3f);
        EXPECT_NEAR(lowLeft.y, -5, 1e-3f);
        EXPECT_NEAR(highRight.x, halfWidth, 1e-3f);
        EXPECT_NEAR(highRight.y, 5, 1e-3f);
        for (int i = 0; i < n; ++i) {
            const std::string name = "Spot" + std::to_string(i);
            Vec2 screen = p.world.worldToScreenPoint(spots[i]);
            EXPECT_GE(screen.x, s.viewport.x) << name;
            EXPECT_LE(screen.x, s.viewport.x + s.viewport.width) << name;
            EXPECT_GE(screen.y, s.viewport.y) << name;
            EXPECT_LE(screen.y, s.viewport.y + s.viewport.height) << name;
            EXPECT_EQ(p.hitNameAt(screen), name);
        }
    }
}

// An object waiting beside the picture (a page about to slide in) shows on no screen: a tap on
// the bar in front of it on a very wide screen meets nothing.
TEST(Picking, ATapOnABarBesideThePictureHitsNothing) {
    PickingWorld p;
    p.camera.get<host::Camera>()->designAspect = 16.0f / 9.0f;
    p.box("Beside", {14, 0, 0}, {4, 12, 0.2f});
    p.box("Inside", {0, 0, 0}, {30, 1, 0.2f});  // reaches under the bars too
    p.world.screen() = {3840, 1080};  // 32:9: bars of 960 pixels each side
    EXPECT_EQ(p.hitNameAt({3840 - 100, 540}), "(nothing)");
    EXPECT_EQ(p.hitNameAt({100, 540}), "(nothing)");
    EXPECT_EQ(p.hitNameAt({1920, 540}), "Inside");
    p.world.screen() = {1024, 768};  // 4:3: bars of 96 pixels above and below
    EXPECT_EQ(p.hitNameAt({512, 40}), "(nothing)");
    EXPECT_EQ(p.hitNameAt({512, 384}), "Inside");
}

TEST(Picking, TheMainCameraIsTheActiveTaggedObjectWithACamera) {
    host::World w(nullptr);
    EXPECT_EQ(w.mainCamera(), nullptr);
    EXPECT_THROW(w.screenToWorldPoint({0, 0}), host::MissingReference);

    host::Object& tagOnly = w.createObject("Tag only");
    tagOnly.setTag("MainCamera");
    host::Object& untagged = w.createObject("Untagged camera");
    untagged.add<host::Camera>();
    host::Object& sleeping = w.createObject("Inactive camera");
    sleeping.setTag("MainCamera");
    sleeping.add<host::Camera>();
    sleeping.setActive(false);
    EXPECT_EQ(w.mainCamera(), nullptr);

    host::Object& real = w.createObject("Camera");
    real.setTag("MainCamera");
    real.add<host::Camera>();
    EXPECT_EQ(w.mainCamera(), &real);
    sleeping.setActive(true);
    EXPECT_EQ(w.mainCamera(), &sleeping);  // the first in creation order
    // Each answer follows the change since the last question.
    w.destroy(sleeping);
    EXPECT_EQ(w.mainCamera(), &sleeping);  // there until the frame's end
    w.step(0.02);
    EXPECT_EQ(w.mainCamera(), &real);
    real.setTag("Untagged");
    EXPECT_EQ(w.mainCamera(), nullptr);
    real.setTag("MainCamera");
    EXPECT_EQ(w.mainCamera(), &real);
}

TEST(Picking, ARayStartsOnTheCameraPlaneAndLooksAlongZ) {
    PickingWorld p;
    host::Ray ray = p.world.screenPointToRay({640, 360});
    EXPECT_EQ(ray.origin, (Vec3{0, 0, -10}));
    EXPECT_EQ(ray.direction, (Vec3{0, 0, 1}));
}

// --- raycasts ---------------------------------------------------------------------------------

TEST(Picking, TheNearestColliderAlongTheRayIsHitWhateverTheCreationOrder) {
    PickingWorld p;
    p.box("Far", {0, 0, 2});
    p.box("Near", {0, 0, -1});
    p.box("Middle", {0, 0, 0});
    host::RaycastHit hit = p.world.raycast(p.world.screenPointToRay({640, 360}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object->name(), "Near");
    EXPECT_EQ(hit.collider, hit.object->get<host::Collider>());
    EXPECT_NEAR(hit.distance, 8.5f, 1e-5f);  // from z = -10 to the front face at z = -1.5
    EXPECT_NEAR(hit.point.z, -1.5f, 1e-5f);
}

// A tie along the ray (two colliders equally near, overlapping where the finger is) goes to the
// object made first, whichever it is: a clone or a panel made later does not take taps from what
// was there before it.
TEST(Picking, OfEquallyNearCollidersTheOneMadeFirstIsHit) {
    for (const char* first : {"Left", "Right"}) {
        SCOPED_TRACE(first);
        PickingWorld p;
        std::string second = std::string(first) == "Left" ? "Right" : "Left";
        p.box(first, {std::string(first) == "Left" ? -0.25f : 0.25f, 0, 0});
        p.box(second, {second == "Left" ? -0.25f : 0.25f, 0, 0});
        EXPECT_EQ(p.hitNameAt({640, 360}), first);  // where both are, at the same depth
        EXPECT_EQ(p.hitNameAt(p.world.worldToScreenPoint({-0.6f, 0, 0})), "Left");  // where only one is
        EXPECT_EQ(p.hitNameAt(p.world.worldToScreenPoint({0.6f, 0, 0})), "Right");
    }
}

TEST(Picking, MissesWhatIsBesideOrBehindTheCameraOrBeyondTheLimit) {
    PickingWorld p;
    p.box("Beside", {3, 0, 0});
    p.box("Behind", {0, 0, -20});
    EXPECT_EQ(p.hitNameAt({640, 360}), "(nothing)");
    p.box("Ahead", {0, 0, 5});
    EXPECT_FALSE(p.world.raycast(p.world.screenPointToRay({640, 360}), 10.0f));
    EXPECT_TRUE(p.world.raycast(p.world.screenPointToRay({640, 360}), 20.0f));
}

TEST(Picking, InactiveObjectsAndDisabledCollidersAreSeenThrough) {
    PickingWorld p;
    p.box("Back", {0, 0, 1});
    host::Object& hidden = p.box("Hidden", {0, 0, 0});
    hidden.setActive(false);
    host::Object& parent = p.world.createObject("Sleeping parent");
    host::Object& child = p.box("Child of sleeping parent", {0, 0, -0.5f});
    child.setParent(&parent);
    parent.setActive(false);
    host::Object& off = p.box("Collider off", {0, 0, -1});
    off.get<host::Collider>()->enabled = false;
    EXPECT_EQ(p.hitNameAt({640, 360}), "Back");

    off.get<host::Collider>()->enabled = true;
    EXPECT_EQ(p.hitNameAt({640, 360}), "Collider off");
}

TEST(Picking, ADisabledColliderDoesNotHideAnotherOnTheSameObject) {
    PickingWorld p;
    host::Object& item = p.box("Item", {0, 0, 0});
    item.get<host::Collider>()->enabled = false;  // the first collider is off, a second is on
    item.add<host::BoxCollider>().size = {1, 1, 1};
    EXPECT_EQ(p.hitNameAt({640, 360}), "Item");
}

TEST(Picking, BoxCollidersUseTheirCentreAndSizeInTheObjectsSpace) {
    PickingWorld p;
    host::Object& o = p.box("Offset", {0, 0, 0}, {2, 1, 1});
    o.get<host::Collider>()->center = {3, 0, 0};  // spans x 2 .. 4
    o.setLocalScale({1, 2, 1});                   // and y -1 .. 1
    auto screenOf = [&](float x, float y) { return p.world.worldToScreenPoint({x, y, 0}); };
    EXPECT_EQ(p.hitNameAt(screenOf(3.9f, 0.9f)), "Offset");
    EXPECT_EQ(p.hitNameAt(screenOf(1.9f, 0)), "(nothing)");
    EXPECT_EQ(p.hitNameAt(screenOf(3, 1.1f)), "(nothing)");

    o.setLocalEulerAngles({0, 0, 90});  // turned about the object's origin: x -1 .. 1, y 2 .. 4
    EXPECT_EQ(p.hitNameAt(screenOf(0, 3.9f)), "Offset");
    EXPECT_EQ(p.hitNameAt(screenOf(0.9f, 2.1f)), "Offset");
    EXPECT_EQ(p.hitNameAt(screenOf(1.1f, 3)), "(nothing)");
    EXPECT_EQ(p.hitNameAt(screenOf(3, 0)), "(nothing)");
}

TEST(Picking, ChildCollidersFollowTheirParent) {
    PickingWorld p;
    host::Object& tray = p.world.createObject("Tray");
    host::Object& cup = p.box("Cup", {0, 0, 0});
    cup.setParent(&tray, false);
    cup.setLocalPosition({1, 0, 0});
    tray.setPosition({4, 2, 0});
    tray.setLocalScale({2, 2, 2});  // the cup sits at (6, 2), 2 units wide
    auto screenOf = [&](float x, float y) { return p.world.worldToScreenPoint({x, y, 0}); };
    EXPECT_EQ(p.hitNameAt(screenOf(6.9f, 2.9f)), "Cup");
    EXPECT_EQ(p.hitNameAt(screenOf(1, 0)), "(nothing)");
}

TEST(Picking, MeshCollidersUseTheBoundsOfTheRenderersMesh) {
    PickingWorld p;
    auto screenOf = [&](float x, float y) { return p.world.worldToScreenPoint({x, y, 0}); };
    host::Object& quad = p.world.createObject("Quad");
    quad.add<host::Renderer>().mesh = host::MeshKind::Quad;
    quad.add<host::MeshCollider>();
    quad.setLocalScale({3, 1, 1});
    EXPECT_EQ(p.hitNameAt(screenOf(1.4f, 0.4f)), "Quad");
    EXPECT_EQ(p.hitNameAt(screenOf(1.6f, 0)), "(nothing)");
    host::RaycastHit flat = p.world.raycast(p.world.screenPointToRay(screenOf(0, 0)));
    EXPECT_NEAR(flat.distance, 10, 1e-5f);  // a quad has no depth

    host::Object& box = p.world.createObject("Box");
    box.add<host::Renderer>().mesh = host::MeshKind::Box;
    auto& mesh = box.add<host::MeshCollider>();
    mesh.size = {9, 9, 9};  // ignored: the mesh decides
    box.setPosition({5, 0, 0});
    EXPECT_EQ(p.hitNameAt(screenOf(5.45f, 0.45f)), "Box");
    EXPECT_EQ(p.hitNameAt(screenOf(5.6f, 0)), "(nothing)");
    host::RaycastHit deep = p.world.raycast(p.world.screenPointToRay(screenOf(5, 0)));
    EXPECT_NEAR(deep.distance, 9.5f, 1e-5f);
}

// Bounds are worked out once and kept until something they come from changes: every way of
// moving the object or what carries it, and every field that sizes the collider, must show.
TEST(Picking, WhatARayHitsFollowsEveryChangeSinceTheLastRay) {
    PickingWorld p;
    auto screenOf = [&](float x, float y) { return p.world.worldToScreenPoint({x, y, 0}); };
    host::Object& tray = p.world.createObject("Tray");
    host::Object& cup = p.box("Cup", {0, 0, 0});
    cup.setParent(&tray, false);
    auto& collider = cup.require<host::BoxCollider>();
    host::Object& shelf = p.world.createObject("Shelf");
    shelf.setPosition({-4, -3, 0});
    const struct {
        const char* what;
        std::function<void()> change;
        Vec2 hitAt, missAt;  // world x, y
    } steps[] = {
        {"as made", [] {}, {0.4f, 0.4f}, {0.6f, 0}},
        {"the cup moved", [&] { cup.setLocalPosition({2, 0, 0}); }, {2.4f, 0}, {0, 0}},
        {"the tray moved", [&] { tray.setPosition({0, 1, 0}); }, {2.4f, 1.4f}, {2, 0}},
        {"the tray turned", [&] { tray.setLocalEulerAngles({0, 0, 90}); }, {0, 3.4f}, {2, 1}},
        {"the tray scaled", [&] { tray.setLocalScale({1.5f, 1.5f, 1.5f}); }, {0.5f, 4.5f}, {0, 3}},
        {"the collider grew", [&] { collider.size = {3, 3, 3}; }, {2, 4}, {2.5f, 4}},
        {"the collider moved on the cup", [&] { collider.center = {0, 2, 0}; }, {-3, 4}, {2, 4}},
        {"the cup put on the shelf, kept where it is", [&] { cup.setParent(&shelf, true); }, {-3, 4}, {2, 4}},
        {"the shelf moved", [&] { shelf.setPosition({-2, -3, 0}); }, {-1, 4}, {-4, 4}},
        {"the cup put on the shelf's own place", [&] {
             cup.setParent(nullptr, true);
             cup.setParent(&shelf, false);
             cup.setLocalPosition({0, 0, 0});
         }, {-5, -3}, {-2, -3}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(p.hitNameAt(screenOf(step.hitAt.x, step.hitAt.y)), "Cup");
        EXPECT_EQ(p.hitNameAt(screenOf(step.missAt.x, step.missAt.y)), "(nothing)");
    }
    host::Object& copy = p.world.instantiate(cup, {5, -3, 0}, host::Quat::identity());
    EXPECT_EQ(p.hitNameAt(screenOf(5, 0)), copy.name());  // a clone's collider stands where the clone is
}

// A ray walks only the colliders the scene holds, a list made again whenever an object or a
// component comes or goes: within one frame a ray must see what was made, added, switched off or
// removed since the last ray, as the sources' presses do when one of them has just made an item.
TEST(Picking, WhatARayHitsFollowsCollidersComingAndGoingBetweenTwoRays) {
    PickingWorld p;
    p.box("Back", {0, 0, 1});
    host::Object* bare = nullptr;
    host::Object* clone = nullptr;
    const struct {
        const char* what;
        std::function<void()> change;
        const char* hit;
    } steps[] = {
        {"as made", [] {}, "Back"},
        {"a box made in front", [&] { p.box("Front", {0, 0, 0}); }, "Front"},
        {"an object without a collider made nearer", [&] {
             bare = &p.world.createObject("Bare");
             bare->setPosition({0, 0, -0.5f});
         }, "Front"},
        {"a collider added to it", [&] { bare->add<host::BoxCollider>(); }, "Bare"},
        {"a clone made nearer still", [&] { clone = &p.world.instantiate(*bare, {0, 0, -1}, host::Quat::identity()); },
         "Bare(Clone)"},
        {"the clone switched off", [&] { clone->setActive(false); }, "Bare"},
        {"the clone switched on again", [&] { clone->setActive(true); }, "Bare(Clone)"},
        {"the clone destroyed: there until the frame's end", [&] { p.world.destroy(*clone); }, "Bare(Clone)"},
        {"the frame ended", [&] { p.world.step(0.02); }, "Bare"},
        {"the nearest left removed at once", [&] { host::WorldInternals::discard(p.world, *bare); }, "Front"},
        {"the front box's collider off, and a second collider on the back box made nearer", [&] {
             host::Object& front = *p.world.find("Front");
             front.get<host::Collider>()->enabled = false;
             auto& second = p.world.find("Back")->add<host::BoxCollider>();
             second.center = {0, 0, -2};
         }, "Back"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(p.hitNameAt({640, 360}), step.hit);
    }
}
