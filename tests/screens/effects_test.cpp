// The back button, the pulse, the texture scroller and the sound player, on a scene of their own.
#include <gtest/gtest.h>

#include "common/player_preferences.h"
#include "screens/back_button.h"
#include "screens/heart_beat_animation_effect.h"
#include "screens/sfx_player.h"
#include "screens/texture_scroller.h"
#include "screens_world.h"

using screens_test::ScreensWorld;

namespace {
// Every test here starts with one frame already run on effects.json, so the game clock is not at
// zero when its own steps begin.
struct Effects : ScreensWorld {
    Effects() {
        loadSceneFile("effects.json");
        frame();
    }
};
}  // namespace

TEST(BackButton, TheBackKeyLoadsTheTargetInTheSameFrameWithoutSound) {
    Effects w;
    // The input is set by hand and a single step is run, so the check on the scene proves the key
    // acts within that very frame.
    host::InputState down;
    down.keyDown[int(host::Key::Escape)] = true;
    w->setInput(down);
    long playsBefore = w.plays("Back");
    EXPECT_EQ(playsBefore, 0);
    // Taken before the step because "Back" cannot be looked up once the menu has replaced the
    // scene. The reference turns false when its source is destroyed.
    host::Ref<host::AudioSource> sound = w.object("Back").getRef<host::AudioSource>();
    w->step();
    EXPECT_EQ(w.scene(), "Menu");
    EXPECT_FALSE(sound);  // the old scene is gone; it never played
}

TEST(BackButton, APressEnlargesTheButtonAndLeavesAfterPointFifteenSeconds) {
    Effects w;
    w.pressOn("BackButton");  // the press itself counts; no release needed
    EXPECT_EQ(w.object("BackButton").localScale(), (host::Vec3{1.25f, 1, -2.25f}));
    EXPECT_EQ(w.plays("Back"), 1);
    // The two waits bracket the delay: 0.12 s is short of 0.15 s, and 0.12 + 0.04 = 0.16 s is past
    // it.
    w.waitSeconds(0.12);
    EXPECT_EQ(w.scene(), "");  // a file loaded directly has no scene name
    w.waitSeconds(0.04);
    EXPECT_EQ(w.scene(), "Menu");
}

TEST(BackButton, APositiveZScaleGrowsTowardsPositive) {
    Effects w;
    // A z of zero counts as positive: it becomes 0.25, x goes from 2 to 2.25 and y stays at 3.
    w.object("BackButton").setLocalScale({2, 3, 0});
    w.pressOn("BackButton");
    EXPECT_EQ(w.object("BackButton").localScale(), (host::Vec3{2.25f, 3, 0.25f}));
}

TEST(BackButton, PressesOnOtherObjectsDoNothing) {
    Effects w;
    w.pressOn("Elsewhere");
    w.release();
    // More than three times the 0.15 s delay, so a scene load started by mistake would have
    // happened by now.
    w.waitSeconds(0.5);
    EXPECT_EQ(w.scene(), "");
    EXPECT_EQ(w.plays("Back"), 0);
}

TEST(HeartBeatAnimationEffect, BeatsUpToItsIntensityAndBackToRestOverAndOver) {
    Effects w;
    host::Object& pulse = w.object("Pulse");  // rest scale 2 x 3
    float widest = 0, tallest = 0;
    int beats = 0;
    bool wasGrowing = false;
    float lastX = pulse.localScale().x;
    for (int frame = 0; frame < 120; ++frame) {  // 2.4 s
        w.frame();
        host::Vec3 s = pulse.localScale();
        widest = std::max(widest, s.x);
        tallest = std::max(tallest, s.y);
        EXPECT_EQ(s.z, 1);
        bool growing = s.x > lastX;
        // A beat is counted once, on the first growing frame after one that did not grow. Pauses
        // and shrinking both clear the flag.
        if (growing && !wasGrowing) ++beats;
        wasGrowing = growing;
        lastX = s.x;
    }
    // Both axes peak at 1.1 times their rest size: 2 x 1.1 = 2.2 and 3 x 1.1 = 3.3.
    EXPECT_NEAR(widest, 2.2f, 1e-4);
    EXPECT_NEAR(tallest, 3.3f, 1e-4);
    // A beat of about 0.95 s: 0.1 s pause, about 0.18 s up, 0.5 s down, 0.1 s pause. Beats
    // start growing at about 0.1, 1.05 and 2.0 s.
    EXPECT_EQ(beats, 3);
}

TEST(HeartBeatAnimationEffect, AtIntensityOneItKeepsBeatingWithoutVisibleChange) {
    Effects w;
    auto& pulse = w.component<HeartBeatAnimationEffect>("SteadyPulse");
    int restarts = 0;
    for (int frame = 0; frame < 150; ++frame) {
        w.frame();
        EXPECT_EQ(w.object("SteadyPulse").localScale(), (host::Vec3{1, 1, 1}));
        // The scale gives nothing to count here, so the effect's own flag is read after each
        // frame. A flag that stayed up for several frames would count on each, hence a lower bound
        // below.
        if (pulse.animationFlag) ++restarts;
    }
    EXPECT_GE(restarts, 3);
}

TEST(TextureScroller, ScrollsTenUnitsInTwoSecondsAtTheDefaultSpeed) {
    Effects w;  // loaded at game time 0
    // Waits only for what is left of the two seconds, since the constructor's frame has used some.
    // At 5 units a second that gives the offset of 10.
    w.waitSeconds(2 - w->time().timeExact());
    ASSERT_NEAR(w->time().timeExact(), 2.0, 1e-9);
    auto& scroller = w.component<TextureScroller>("Scroller");
    EXPECT_NEAR(scroller.offset, 10, 1e-3);
    host::Vec2 shown = w.component<host::Renderer>("Scroller").sharedMaterial()->mainTextureOffset;
    EXPECT_EQ(shown.x, 0);
    EXPECT_EQ(shown.y, scroller.offset);
}

TEST(TextureScroller, StandsStillWithCalmerMotion) {
    Effects w;
    const float before = w.component<TextureScroller>("Scroller").offset;
    // The switch is global, not part of the world, so the test turns it off again itself; left on,
    // it could still the motion in later tests.
    player_preferences::calmMotion = true;
    w.waitSeconds(1);
    player_preferences::calmMotion = false;
    EXPECT_EQ(w.component<TextureScroller>("Scroller").offset, before);
    EXPECT_EQ(w.component<host::Renderer>("Scroller").sharedMaterial()->mainTextureOffset.y, before);
}

TEST(SfxPlayer, PlaysTheClipOfTheIndexUnlessASoundIsStillPlaying) {
    Effects w;
    auto& player = w.component<SfxPlayer>("Jukebox");
    auto& source = w.component<host::AudioSource>("Jukebox");
    player.playSfx(1);
    EXPECT_EQ(source.clip->path, "sounds/coins.wav");
    EXPECT_EQ(source.playCount(), 1);
    player.playSfx(0);  // the 0.3 s coin sound still plays: the clip changes, nothing starts
    EXPECT_EQ(source.clip->path, "sounds/tap.wav");
    EXPECT_EQ(source.playCount(), 1);
    // Outlasts the 0.3 s coin sound, so the same call that was silent before now starts a play.
    w.waitSeconds(0.4);
    player.playSfx(0);
    EXPECT_EQ(source.playCount(), 2);
}
