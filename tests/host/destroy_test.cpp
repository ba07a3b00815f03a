// Destroyed objects stay until the end of the frame, then test missing through every reference.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recorder.h"

using hosttest::Recorder;
using ::testing::ElementsAre;

namespace {

class Destroying : public hosttest::EngineTest {};

TEST_F(Destroying, ObjectIsThereUntilTheEndOfTheFrameThenMissingThroughEveryReference) {
    auto& plate = makeRecorder("Plate");
    auto& cup = makeRecorder("Cup");
    cup.object().setParent(&plate.object());
    host::ObjectRef plateRef = plate.object().ref();
    host::Ref<Recorder> cupRef = refTo(cup);
    auto& watcher = makeScripted("Watcher");
    std::vector<std::string> seen;
    // Late steps follow every update of the same frame, so in the second frame this entry is
    // written after the killer's destroy call.
    watcher.late = [&](hosttest::Scripted& self) {
        seen.push_back(std::string(plateRef ? "there" : "gone") + (self.world().find("Plate/Cup") ? "+cup" : ""));
    };
    tw.frame();

    auto& killer = makeScripted("Killer");
    killer.update = [&](hosttest::Scripted& self) {
        // The test on plateRef matters in the third frame: by then the plate is gone, and
        // dereferencing the reference would throw.
        if (plateRef) self.world().destroy(*plateRef);
    };
    tw.frame();
    EXPECT_THAT(seen, ElementsAre("there+cup", "there+cup"));  // still there during the frame
    EXPECT_FALSE(plateRef);
    EXPECT_FALSE(cupRef);  // children go with their parent
    EXPECT_EQ(world().find("Plate"), nullptr);
    // The dereference itself throws, so name() is never reached.
    EXPECT_THROW(plateRef->name(), host::MissingReference);
    EXPECT_THROW(cupRef->count++, host::MissingReference);
    tw.frame();
    EXPECT_THAT(seen, ElementsAre("there+cup", "there+cup", "gone"));
}

TEST_F(Destroying, DestroyedObjectIsMarkedAtOnceAndItsDisableStepRuns) {
    auto& r = makeRecorder("Burger");
    world().destroy(r.object());
    EXPECT_TRUE(r.object().isDestroyed());
    // Drops the creation events and anything logged by the destroy call, so the disable event
    // expected below can only come from the frame.
    takeEvents();
    tw.frame();
    EXPECT_THAT(only({"disable"}), ElementsAre("disable:Burger"));
}

TEST_F(Destroying, DelayedDestroyWaitsThatMuchScaledGameTime) {
    auto& r = makeRecorder("Text");
    host::ObjectRef ref = r.object().ref();
    world().destroy(r.object(), 0.1);
    // Four frames fall short of the 0.1 delay and the fifth reaches it; the twenty frames at time
    // scale 0 in between add nothing.
    tw.frames(4);
    EXPECT_TRUE(ref);
    world().time().setTimeScale(0);
    tw.frames(20);
    EXPECT_TRUE(ref);
    world().time().setTimeScale(1);
    tw.frame();
    EXPECT_FALSE(ref);
}

TEST_F(Destroying, DelayedDestroyOfAnObjectAlreadyGoneDoesNothing) {
    auto& a = makeRecorder("A");
    world().destroy(a.object(), 0.1);
    // The immediate destroy overtakes the delayed one, which is still pending when the object
    // goes. It falls due within the ten frames below and must not hit B, even if B sits at A's old
    // address.
    world().destroy(a.object());
    tw.frame();
    auto& b = makeRecorder("B");  // may reuse the memory of A
    host::ObjectRef ref = b.object().ref();
    tw.frames(10);
    EXPECT_TRUE(ref);
}

TEST_F(Destroying, ChildParentedAfterTheDestroyCallGoesWithItsParent) {
    auto& box = makeRecorder("Box");
    world().destroy(box.object());
    auto& late = makeRecorder("LateChild");
    // Attached only after the destroy call, so the removal has to take the children present at the
    // frame's end.
    late.object().setParent(&box.object());
    host::ObjectRef ref = late.object().ref();
    tw.frame();
    EXPECT_FALSE(ref);
    EXPECT_THAT(only({"disable"}), ElementsAre("disable:Box", "disable:LateChild"));
}

TEST_F(Destroying, DisableStepThatMakesAnObjectDuringRemovalIsSafe) {
    auto& s = makeScripted("Leaver");
    // Runs while the frame is removing Leaver, so the world gains an object in the middle of its
    // own removal work.
    s.disable = [&](hosttest::Scripted&) { makeRecorder("Ghost"); };
    world().destroy(s.object());
    tw.frame();
    EXPECT_NE(world().find("Ghost"), nullptr);
    EXPECT_EQ(world().find("Leaver"), nullptr);
}

}  // namespace
