// Game time, frame delta and time since load follow the time scale; real time does not.
#include <gtest/gtest.h>

#include "recorder.h"

namespace {

// Steps the world in frames of 0.02 s and reads its clock after each run of frames, so the
// expected times are frame counts times 0.02 times the scale in force. A scene load restarts the
// time since load and drops the target frame rate, while game time carries on.
class GameTime : public hosttest::EngineTest {};

TEST_F(GameTime, DeltaAndGameTimeAreScaledWhileRealTimeIsNot) {
    tw.frames(10);
    EXPECT_NEAR(world().time().timeExact(), 0.2, 1e-9);
    world().time().setTimeScale(0.5f);
    tw.frame();
    EXPECT_FLOAT_EQ(world().time().deltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(world().time().unscaledDeltaTime(), 0.02f);
    world().time().setTimeScale(0);
    tw.frames(10);
    EXPECT_EQ(world().time().deltaTime(), 0);
    EXPECT_NEAR(world().time().timeExact(), 0.21, 1e-9);
    EXPECT_NEAR(world().time().timeSinceLevelLoadExact(), 0.21, 1e-9);
    // Real time is 21 frames of 0.02 s whatever the scale; game time is 10 * 0.02 + 0.01 + 0 =
    // 0.21.
    EXPECT_NEAR(world().time().realtimeSinceStartup(), 0.42, 1e-9);
    EXPECT_EQ(world().time().frameCount(), 21);
}

TEST_F(GameTime, NegativeTimeScaleCountsAsZero) {
    world().time().setTimeScale(-1);
    tw.frame();
    EXPECT_EQ(world().time().timeScale(), 0);
    EXPECT_EQ(world().time().timeExact(), 0);
}

TEST_F(GameTime, TimeSinceLoadRestartsAtEachSceneLoadWhileGameTimeRunsOn) {
    world().loadSceneNow("First");
    tw.frames(50);
    EXPECT_NEAR(world().time().timeSinceLevelLoadExact(), 1.0, 1e-9);
    world().loadScene("Other");  // takes effect at the end of this frame
    tw.frame();
    EXPECT_EQ(world().time().timeSinceLevelLoadExact(), 0);
    tw.frames(5);
    EXPECT_NEAR(world().time().timeSinceLevelLoadExact(), 0.1, 1e-9);
    // 50 + 1 + 5 frames of 0.02 s; the frame that ended in the load counts here but not in the
    // time since load.
    EXPECT_NEAR(world().time().timeExact(), 1.12, 1e-9);
}

TEST_F(GameTime, ATargetFrameRateLastsOnlyForTheSceneThatSetIt) {
    world().loadSceneNow("First");
    EXPECT_EQ(world().time().targetFrameRate(), -1);
    world().time().setTargetFrameRate(50);
    tw.frame();
    world().loadScene("Other");
    tw.frame();
    EXPECT_EQ(world().time().targetFrameRate(), -1);  // the level's 50 stays with the level
    auto& setter = makeScripted("SetsThirty");
    // The start step runs inside the next frame, after the load, so this rate belongs to the new
    // scene.
    setter.start = [](hosttest::Scripted& s) { s.world().time().setTargetFrameRate(30); };
    tw.frame();
    EXPECT_EQ(world().time().targetFrameRate(), 30);
}

}  // namespace
