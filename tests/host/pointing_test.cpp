// The one way tools and tests point at an object, and the frames of input a pointer makes.
#include "host/pointing.h"

#include <gtest/gtest.h>

#include "recorder.h"

namespace {

class Pointing : public hosttest::EngineTest {
protected:
    Pointing() {
        host::Object& camera = world().createObject("Main Camera");
        camera.setTag("MainCamera");
        camera.setLocalPosition({0, 0, -10});
        camera.add<host::Camera>().orthographicSize = 5;
    }
};

// An enabled collider is what a tap hits, so a finger aims at its centre; a disabled one
// cannot be hit, so the object's own position is the honest aim (the runner used to aim at it).
TEST_F(Pointing, AimsAtAnEnabledCollidersCentreElseAtThePosition) {
    host::Object& o = world().createObject("Box");
    o.setLocalPosition({2, 1, 0});
    auto& collider = o.add<host::BoxCollider>();
    collider.center = {1, 0, 0};
    host::Vec2 centre = world().worldToScreenPoint({3, 1, 0});
    host::Vec2 position = world().worldToScreenPoint({2, 1, 0});

    host::Vec2 aimed = host::screenPointOf(world(), o);
    EXPECT_FLOAT_EQ(aimed.x, centre.x);
    EXPECT_FLOAT_EQ(aimed.y, centre.y);
    collider.enabled = false;
    aimed = host::screenPointOf(world(), o);
    EXPECT_FLOAT_EQ(aimed.x, position.x);
    EXPECT_FLOAT_EQ(aimed.y, position.y);
    host::Object& plain = world().createObject("Plain");
    plain.setLocalPosition({2, 1, 0});
    aimed = host::screenPointOf(world(), plain);
    EXPECT_FLOAT_EQ(aimed.x, position.x);
}

TEST(PointerFrames, EachFrameSaysWhatTheButtonDid) {
    struct Case {
        const char* name;
        host::InputState in;
        bool down, held, up;
    };
    const host::Vec2 at{10, 20};
    const Case cases[] = {
        {"pressed", host::pointerPressed(at), true, true, false},
        {"held", host::pointerHeld(at), false, true, false},
        {"released", host::pointerReleased(at), false, false, true},
        {"resting up", host::pointerResting(at, false), false, false, false},
        {"resting held", host::pointerResting(at, true), false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.in.mouseDown, c.down);
        EXPECT_EQ(c.in.mouseHeld, c.held);
        EXPECT_EQ(c.in.mouseUp, c.up);
        EXPECT_EQ(c.in.mousePosition.x, at.x);
        EXPECT_EQ(c.in.mousePosition.y, at.y);
        EXPECT_TRUE(c.in.touches.empty());
    }
}

}  // namespace
