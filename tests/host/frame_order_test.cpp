// The order of one frame, and when the once-before-first-frame step runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

}  // namespace
