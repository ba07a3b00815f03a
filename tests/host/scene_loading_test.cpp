// Loading a scene: asked for mid-step, done at the end of the frame; one object can stay.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recorder.h"

using hosttest::Recorder;
using ::testing::ElementsAre;

namespace {

// Checks when a scene change takes effect and what outlives it. Tests build objects, drive the
// world frame by frame through tw, and compare the events that recorders append to the shared
// static Recorder::events. Because that list keeps growing, a test calls takeEvents() just before
// the frame it measures, so earlier events don't end up in the expected list.
class SceneLoading : public hosttest::EngineTest {};

TEST_F(SceneLoading, LoadAskedForMidStepLetsTheStepFinishAndTakesEffectAtTheEndOfTheFrame) {
    world().loadSceneNow("First");
    auto& s = makeScripted("Button");
    // Runs the start events now, so the measured frame below holds none.
    tw.frame();
    s.update = [&](hosttest::Scripted& self) {
        self.world().loadScene("Other");
        Recorder::events.push_back("after:Button");
        EXPECT_EQ(self.world().activeSceneName(), "First");
        EXPECT_NE(self.world().find("First"), nullptr);
    };
    takeEvents();
    tw.frame();
    // "after:Button" comes before First's task and late steps: the request cut nothing short.
    // Other is created and enabled in this frame but starts only in the next.
    EXPECT_THAT(takeEvents(), ElementsAre("update:First", "after:Button", "task:First", "late:First",
                                          "disable:First", "create:Other", "enable:Other"));
    EXPECT_EQ(world().activeSceneName(), "Other");
    EXPECT_EQ(world().find("First"), nullptr);
    EXPECT_EQ(world().find("Button"), nullptr);
    EXPECT_EQ(world().runningTaskCount(), 0);  // the old scene's tasks ended
    tw.frame();
    EXPECT_THAT(takeEvents(), ElementsAre("start:Other", "update:Other", "late:Other"));
}

TEST_F(SceneLoading, KeptObjectSurvivesLoadsWithItsTasks) {
    tw.loadSceneFile("scenes/kept.json");
    tw.frame();
    // Taken before both loads, so the later check proves this same object survived, not a
    // namesake.
    host::ObjectRef platform = tw.object("Platform").ref();
    world().loadScene("Other");
    tw.frame();
    world().loadScene("First");
    // The first frame ends with the load and the second runs First's start, leaving the third free
    // of start events.
    tw.frames(2);
    takeEvents();
    tw.frame();
    EXPECT_TRUE(platform);
    EXPECT_THAT(only({"task"}), ElementsAre("task:Platform", "task:First"));
    EXPECT_THAT(only({"disable", "start"}), ElementsAre());  // never disabled, never restarted
}

TEST_F(SceneLoading, KeptObjectMadeByCodeStaysAndKeepsItsChildren) {
    auto& platform = makeRecorder("Platform", "frames");
    auto& child = makeRecorder("Callbacks");
    child.object().setParent(&platform.object());
    world().dontDestroyOnLoad(child.object());  // keeps the whole tree it belongs to
    world().loadSceneNow("Other");
    // The full path matches only if the parent stayed too and still holds the child.
    EXPECT_NE(world().find("Platform/Callbacks"), nullptr);
}

TEST_F(SceneLoading, ClassWideValuesLiveForTheWholeRun) {
    tw.loadSceneFile("scenes/level.json");
    Recorder::classWideCount = 12;
    world().loadScene("Other");
    tw.frames(2);
    EXPECT_EQ(Recorder::classWideCount, 12);
}

TEST_F(SceneLoading, LoadAtOnceFromInsideAFrameIsRefusedWithAClearError) {
    host::LogCapture logs;
    auto& s = makeScripted("Hasty");
    // The refusal surfaces as a logged failure of this update, and tw.frame() still returns
    // normally.
    s.update = [&](hosttest::Scripted& self) { self.world().loadSceneNow("Other"); };
    tw.frame();
    EXPECT_TRUE(logs.containsSubstring("Scripted.onUpdate on 'Hasty' failed: cannot load scene 'Other' at once"));
    EXPECT_NE(world().find("Hasty"), nullptr);
}

}  // namespace
