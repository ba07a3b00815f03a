// The order of one frame, and when the once-before-first-frame step runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/world_internals.h"
#include "recorder.h"

using hosttest::Recorder;
using ::testing::ElementsAre;

namespace {

class FrameOrder : public hosttest::EngineTest {};

TEST_F(FrameOrder, OneFrameReadsInputStepsResumesTasksLateStepsPresentsRemovesAndLoads) {
    hosttest::PresentRecorder presenter;
    world().setPresenter(&presenter);
    makeRecorder("A", "frames");
    auto& boss = makeScripted("Boss");
    auto& b = makeRecorder("B");
    tw.frame();  // every behaviour so far has started
    makeRecorder("C");
    world().postMessage("A", "Ping", "1");
    boss.update = [&](hosttest::Scripted& self) {
        if (self.world().input().mouseDown) Recorder::events.push_back("pressed:Boss");
        self.world().loadScene("Other");
        self.world().destroy(b.object());
        Recorder::events.push_back("asked:Boss");  // the rest of the step still runs
    };
    takeEvents();

    tw.press({10, 10});

    EXPECT_THAT(takeEvents(), ElementsAre("message Ping(1):A",                         // posted messages
                                          "start:C",                                   // pending start steps
                                          "update:A", "pressed:Boss", "asked:Boss",   // per-frame steps
                                          "update:B",                                  //   (B goes at the end)
                                          "update:C",                                  //
                                          "task:A",                                    // tasks whose wait ended
                                          "late:A", "late:B", "late:C",                // late steps
                                          "present",                                   // the backend draws
                                          "disable:B",                                 // destroyed objects leave
                                          "disable:A", "disable:C",                    // the old scene unloads
                                          "create:Other", "enable:Other"));            // the new one loads
    EXPECT_EQ(world().activeSceneName(), "Other");
    EXPECT_EQ(world().find("A"), nullptr);
    EXPECT_EQ(world().runningTaskCount(), 0);
    world().setPresenter(nullptr);
}

TEST_F(FrameOrder, ObjectsMadeDuringAFrameTakeTheirFirstStepsInTheNextFrame) {
    auto& spawner = makeScripted("Spawner");
    bool spawned = false;
    spawner.update = [&](hosttest::Scripted&) {
        if (!std::exchange(spawned, true)) makeRecorder("Spawned");
    };
    tw.frame();
    EXPECT_THAT(takeEvents(), ElementsAre("create:Spawned", "enable:Spawned"));
    tw.frame();
    EXPECT_THAT(takeEvents(), ElementsAre("start:Spawned", "update:Spawned", "late:Spawned"));
}

TEST_F(FrameOrder, EveryCreationStepOfTheSceneRunsBeforeAnyStartStep) {
    tw.loadSceneFile("scenes/level.json");
    tw.frame();
    EXPECT_THAT(only({"create", "start", "update"}),
                ElementsAre("create:Controller", "create:Money", "start:Controller", "start:Money", "update:Controller",
                            "update:Money"));
}

TEST_F(FrameOrder, StartRunsOnceAndWaitsForTheBehaviourToBeEnabled) {
    auto& r = makeRecorder("Shy");
    r.setEnabled(false);
    tw.frames(2);
    EXPECT_THAT(only({"start", "update"}), ElementsAre());
    r.setEnabled(true);
    tw.frames(2);
    EXPECT_THAT(only({"start", "update"}), ElementsAre("start:Shy", "update:Shy", "update:Shy"));
}

TEST_F(FrameOrder, DisabledBehaviourAndInactiveObjectTakeNoSteps) {
    auto& off = makeRecorder("Off");
    auto& hidden = makeRecorder("Hidden");
    tw.frame();
    off.setEnabled(false);
    hidden.object().setActive(false);
    takeEvents();
    tw.frame();
    EXPECT_TRUE(takeEvents().empty());
    hidden.object().setActive(true);
    EXPECT_THAT(takeEvents(), ElementsAre("enable:Hidden"));
}

// A step that changes the scene's shape (activation, new components, removal, parents) is seen by
// the rest of the same phase, in creation order, exactly as by a walk over the objects.
TEST_F(FrameOrder, ChangesMadeByAStepReachTheRestOfThatPhase) {
    auto& boss = makeScripted("Boss");
    auto& a = makeRecorder("A");
    auto& b = makeRecorder("B");
    auto& c = makeRecorder("C");
    auto& d = makeRecorder("D");
    auto& parent = world().createObject("Parent");
    tw.frame();
    takeEvents();
    int frame = 0;
    boss.update = [&](hosttest::Scripted&) {
        switch (frame++) {
            case 0: b.object().setActive(false); break;              // B takes no step this frame
            case 1: b.object().setActive(true); break;               // back at once (enable step)
            case 2: c.object().add<Recorder>(); break;               // a second recorder on C: starts next frame
            case 3: parent.setActive(false); d.object().setParent(&parent); break;  // D now under an inactive parent
            default: break;
        }
    };
    tw.frame();
    EXPECT_THAT(only({"update", "late"}),
                ElementsAre("update:A", "update:C", "update:D", "late:A", "late:C", "late:D"));
    takeEvents();
    tw.frame();
    EXPECT_THAT(only({"enable", "update"}), ElementsAre("enable:B", "update:A", "update:B", "update:C", "update:D"));
    takeEvents();
    tw.frame();
    EXPECT_THAT(only({"create", "start", "update"}),
                ElementsAre("create:C", "update:A", "update:B", "update:C", "update:D"));
    takeEvents();
    tw.frame();
    EXPECT_THAT(only({"start", "update", "disable"}),
                ElementsAre("start:C", "disable:D", "update:A", "update:B", "update:C", "update:C"));
    (void)a;
}

TEST_F(FrameOrder, AnObjectRemovedAtOnceByAStepTakesNoFurtherSteps) {
    auto& boss = makeScripted("Boss");
    auto& gone = makeRecorder("Gone");
    makeRecorder("After");
    tw.frame();
    takeEvents();
    boss.update = [&](hosttest::Scripted& self) {
        if (self.world().find("Gone")) host::WorldInternals::discard(self.world(), gone.object());
    };
    tw.frame();
    EXPECT_THAT(only({"update"}), ElementsAre("update:After"));
}

}  // namespace
