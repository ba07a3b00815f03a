// Rotations in Euler degrees applied z, x, y; parenting that keeps the world placement.
#include <gtest/gtest.h>

#include "recorder.h"

namespace {

void expectNear(host::Vec3 got, host::Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-4) << "y";
    EXPECT_NEAR(got.z, want.z, 1e-4) << "z";
}

TEST(Rotations, EulerAnglesApplyZThenXThenY) {
    // (1, 0, 0): z 90 turns it to (0, 1, 0); x 90 then to (0, 0, 1); y 90 then to (1, 0, 0).
    expectNear(host::Quat::euler(90, 90, 90).rotate({1, 0, 0}), {1, 0, 0});
    // Any other order ends elsewhere: x first leaves (1, 0, 0), z then gives (0, 1, 0), y keeps it.
    expectNear(host::Quat::euler(0, 0, 90).rotate({1, 0, 0}), {0, 1, 0});
    expectNear(host::Quat::euler(90, 0, 0).rotate({0, 1, 0}), {0, 0, 1});
    expectNear(host::Quat::euler(0, 90, 0).rotate({0, 0, 1}), {1, 0, 0});
}

TEST(Rotations, EulerAnglesReadBackAsWritten) {
    for (host::Vec3 e : {host::Vec3{0, 0, 0}, host::Vec3{10, 20, 30}, host::Vec3{350, 180, 5}, host::Vec3{0, 0, 270},
                         host::Vec3{45, 300, 120}}) {
        SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y << ", " << e.z);
        host::Vec3 back = host::Quat::euler(e).toEuler();
        // Read-back angles may differ as numbers but must turn vectors the same way.
        for (host::Vec3 v : {host::Vec3{1, 0, 0}, host::Vec3{0, 1, 0}, host::Vec3{0, 0, 1}})
            expectNear(host::Quat::euler(back).rotate(v), host::Quat::euler(e).rotate(v));
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0);
            EXPECT_LT(a, 360);
        }
    }
    host::Vec3 simple = host::Quat::euler(10, 20, 30).toEuler();
    expectNear(simple, {10, 20, 30});
}

TEST(Parenting, KeepsTheWorldPlacementByDefaultAndTheLocalOneWhenAsked) {
    host::World world(nullptr);
    auto& table = world.createObject("Table");
    table.setPosition({10, 0, 0});
    table.setLocalEulerAngles({0, 0, 90});
    table.setLocalScale({2, 2, 2});
    auto& cup = world.createObject("Cup");
    cup.setPosition({10, 4, 0});

    cup.setParent(&table);
    expectNear(cup.position(), {10, 4, 0});
    expectNear(cup.localPosition(), {2, 0, 0});  // 4 up is 2 along the table's turned, doubled x
    expectNear(cup.lossyScale(), {1, 1, 1});
    expectNear(cup.rotation().rotate({1, 0, 0}), {1, 0, 0});

    table.setPosition({0, 0, 0});
    expectNear(cup.position(), {0, 4, 0});  // now it moves with the table

    auto& saucer = world.createObject("Saucer");
    saucer.setLocalPosition({1, 0, 0});
    saucer.setParent(&table, false);
    expectNear(saucer.position(), {0, 2, 0});
    expectNear(table.inverseTransformPoint(saucer.position()), {1, 0, 0});

    cup.setParent(nullptr);
    expectNear(cup.position(), {0, 4, 0});
    cup.setParent(&table);
    EXPECT_THROW(table.setParent(&cup), std::logic_error);  // its own descendant
}

TEST(Parenting, MovingUnderAnInactiveParentRunsTheDisableStep) {
    hosttest::registerRecorder();
    hosttest::Recorder::events.clear();
    host::World world(nullptr);
    auto& shelf = world.createObject("Shelf");
    shelf.setActive(false);
    auto& jar = world.createObject("Jar");
    jar.add<hosttest::Recorder>();
    jar.setParent(&shelf);
    EXPECT_EQ(hosttest::Recorder::events, (std::vector<std::string>{"create:Jar", "enable:Jar", "disable:Jar"}));
}

}  // namespace
