// Raw pointer, touch and key events become the input of one frame, as the game reads it.
#include <gtest/gtest.h>

#include <functional>

#include "host/input_collector.h"

using host::InputCollector;
using host::InputState;
using host::Key;
using host::TouchPhase;
using host::Vec2;

namespace {
// Drops ids and positions but keeps the list's order, so one comparison checks the number of
// touches, their order and their phases together.
std::vector<TouchPhase> phases(const InputState& s) {
    std::vector<TouchPhase> out;
    for (auto& t : s.touches) out.push_back(t.phase);
    return out;
}
}  // namespace

// Follows finger 7 through five frames: Began, Stationary, Moved, Ended, then gone. Button 0 goes
// down with Began, is held through the next two and comes up with Ended.
TEST(Input, FirstTouchIsAlsoMouseButtonZeroFromBeganToEnded) {
    InputCollector in;
    in.touchBegan(7, {100, 200});
    InputState f1 = in.beginFrame();
    // An assertion that ends the test, since the lines below read touch 0 and an empty list would
    // have none to give.
    ASSERT_EQ(f1.touchCount(), 1);
    EXPECT_EQ(f1.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(f1.touch(0).position, (Vec2{100, 200}));
    EXPECT_TRUE(f1.getMouseButtonDown(0));
    EXPECT_TRUE(f1.getMouseButton(0));
    EXPECT_FALSE(f1.getMouseButtonUp(0));
    EXPECT_EQ(f1.mousePosition, (Vec2{100, 200}));

    InputState f2 = in.beginFrame();  // the finger rests
    EXPECT_EQ(phases(f2), std::vector{TouchPhase::Stationary});
    // Down marks the one frame of the press, while getMouseButton stays true for as long as the
    // finger rests.
    EXPECT_FALSE(f2.getMouseButtonDown(0));
    EXPECT_TRUE(f2.getMouseButton(0));

    in.touchMoved(7, {150, 220});
    InputState f3 = in.beginFrame();
    EXPECT_EQ(phases(f3), std::vector{TouchPhase::Moved});
    EXPECT_EQ(f3.touch(0).position, (Vec2{150, 220}));
    EXPECT_EQ(f3.mousePosition, (Vec2{150, 220}));
    EXPECT_TRUE(f3.getMouseButton(0));

    // The release brings its own position, and the Ended frame must show that point rather than
    // the last move's (150, 220).
    in.touchEnded(7, {160, 225});
    InputState f4 = in.beginFrame();
    EXPECT_EQ(phases(f4), std::vector{TouchPhase::Ended});
    EXPECT_EQ(f4.touch(0).position, (Vec2{160, 225}));
    EXPECT_TRUE(f4.getMouseButtonUp(0));
    EXPECT_FALSE(f4.getMouseButton(0));
    EXPECT_EQ(f4.mousePosition, (Vec2{160, 225}));

    // An ended touch is reported for one frame. With no new event it has left the list here, and
    // the button's Up has gone with it.
    InputState f5 = in.beginFrame();
    EXPECT_EQ(f5.touchCount(), 0);
    EXPECT_FALSE(f5.getMouseButtonUp(0));
}

TEST(Input, ASecondFingerIsATouchButNotTheMouse) {
    InputCollector in;
    in.touchBegan(1, {10, 10});
    // The snapshot is dropped, but the call is needed: it uses up finger 1's Began, so that finger
    // 1 is Stationary when finger 2 arrives.
    in.beginFrame();
    in.touchBegan(2, {500, 500});
    InputState f2 = in.beginFrame();
    // The parentheses around the two-element vector keep its comma from splitting the macro's
    // arguments, as braces do not protect commas from the preprocessor.
    EXPECT_EQ(phases(f2), (std::vector{TouchPhase::Stationary, TouchPhase::Began}));
    EXPECT_FALSE(f2.getMouseButtonDown(0));
    EXPECT_EQ(f2.mousePosition, (Vec2{10, 10}));

    in.touchMoved(2, {520, 500});
    InputState f3 = in.beginFrame();
    EXPECT_EQ(phases(f3), (std::vector{TouchPhase::Stationary, TouchPhase::Moved}));
    EXPECT_EQ(f3.mousePosition, (Vec2{10, 10}));  // the mouse stays with the first finger

    in.touchEnded(1, {12, 10});  // lifting the first finger releases the mouse
    InputState f4 = in.beginFrame();
    // The ended finger keeps its place at the front for this frame, so finger 2 is still touch 1
    // and moves up in the next one.
    EXPECT_EQ(phases(f4), (std::vector{TouchPhase::Ended, TouchPhase::Stationary}));
    EXPECT_TRUE(f4.getMouseButtonUp(0));

    InputState f5 = in.beginFrame();  // the second finger alone is touch 0 now, still not the mouse
    EXPECT_EQ(phases(f5), std::vector{TouchPhase::Stationary});
    // Index 0 now gives finger 2's last position, so an index is a place in the list and not a
    // finger's id.
    EXPECT_EQ(f5.touch(0).position, (Vec2{520, 500}));
    EXPECT_FALSE(f5.getMouseButton(0));

    in.touchEnded(2, {520, 500});
    // This frame carries finger 2's Ended. After it no finger is down, which is what lets finger 3
    // count as a first touch.
    in.beginFrame();
    in.touchBegan(3, {40, 40});  // a new first touch drives the mouse again
    InputState f7 = in.beginFrame();
    EXPECT_TRUE(f7.getMouseButtonDown(0));
    EXPECT_EQ(f7.mousePosition, (Vec2{40, 40}));
}

// Moved means that the position changed, not that a move event came: from (5, 5) to (5, 5) is no
// movement.
TEST(Input, MovingToTheSamePointLeavesATouchStationary) {
    InputCollector in;
    in.touchBegan(0, {5, 5});
    in.beginFrame();
    in.touchMoved(0, {5, 5});
    EXPECT_EQ(phases(in.beginFrame()), std::vector{TouchPhase::Stationary});
}

// Began wins over Moved within one frame, or the game would miss the start of the touch. The
// position is still the latest one, (9, 9) and not (5, 5).
TEST(Input, ABeganThatAlsoMovedBeforeItsFrameIsStillBegan) {
    InputCollector in;
    in.touchBegan(0, {5, 5});
    in.touchMoved(0, {9, 9});
    InputState f = in.beginFrame();
    EXPECT_EQ(phases(f), std::vector{TouchPhase::Began});
    EXPECT_EQ(f.touch(0).position, (Vec2{9, 9}));
    EXPECT_EQ(f.mousePosition, (Vec2{9, 9}));
}

// A press and its release that both arrive between two frames (a quick tap on a slow frame)
// must not vanish: the game sees the press in one frame and the release in the next.
TEST(Input, ATapBetweenTwoFramesIsShownDownThenUp) {
    // The same tap is made through the mouse calls and through the touch calls. The touches field
    // is 0 for the mouse, which makes no touch, and then the phase checks are skipped.
    struct Case {
        const char* name;
        std::function<void(InputCollector&)> tap;
        int touches;
    };
    const Case cases[] = {
        {"mouse", [](InputCollector& in) { in.pointerDown({30, 40}); in.pointerUp({30, 40}); }, 0},
        {"touch", [](InputCollector& in) { in.touchBegan(4, {30, 40}); in.touchEnded(4, {30, 40}); }, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new collector for each case, so that no press or release is left over from the case
        // before.
        InputCollector in;
        c.tap(in);
        InputState down = in.beginFrame();
        EXPECT_TRUE(down.getMouseButtonDown(0));
        EXPECT_TRUE(down.getMouseButton(0));
        EXPECT_FALSE(down.getMouseButtonUp(0));
        EXPECT_EQ(down.mousePosition, (Vec2{30, 40}));
        // No event came since the last frame: this release is the one held back from the frame of
        // the press.
        InputState up = in.beginFrame();
        EXPECT_FALSE(up.getMouseButtonDown(0));
        EXPECT_FALSE(up.getMouseButton(0));
        EXPECT_TRUE(up.getMouseButtonUp(0));
        if (c.touches) {
            EXPECT_EQ(phases(down), std::vector{TouchPhase::Began});
            EXPECT_EQ(phases(up), std::vector{TouchPhase::Ended});
        }
        // The held-back release is given once. A third frame shows neither the button's Up nor a
        // touch.
        InputState after = in.beginFrame();
        EXPECT_FALSE(after.getMouseButtonUp(0));
        EXPECT_EQ(after.touchCount(), 0);
    }
}

TEST(Input, MouseButtonDownHeldUpAcrossFrames) {
    InputCollector in;
    // A move without a press sets the position and leaves the button up.
    in.pointerMove({1, 2});
    InputState idle = in.beginFrame();
    EXPECT_FALSE(idle.getMouseButton(0));
    EXPECT_EQ(idle.mousePosition, (Vec2{1, 2}));

    in.pointerDown({10, 20});
    InputState f1 = in.beginFrame();
    EXPECT_TRUE(f1.getMouseButtonDown(0) && f1.getMouseButton(0) && !f1.getMouseButtonUp(0));
    EXPECT_EQ(f1.touchCount(), 0);  // the mouse is not a touch
    in.pointerMove({15, 25});
    InputState f2 = in.beginFrame();
    EXPECT_TRUE(!f2.getMouseButtonDown(0) && f2.getMouseButton(0));
    EXPECT_EQ(f2.mousePosition, (Vec2{15, 25}));
    in.pointerUp({16, 26});
    InputState f3 = in.beginFrame();
    EXPECT_TRUE(f3.getMouseButtonUp(0) && !f3.getMouseButton(0));
    EXPECT_EQ(f3.mousePosition, (Vec2{16, 26}));
    EXPECT_FALSE(f3.getMouseButtonDown(1));  // only button 0 exists
}

// A returned state is a snapshot: a release that comes later does not change it, and shows in the
// state of the next beginFrame.
TEST(Input, EventsAfterTheFrameBeganBelongToTheNextFrame) {
    InputCollector in;
    in.pointerDown({10, 10});
    InputState now = in.beginFrame();
    in.pointerUp({10, 10});
    EXPECT_FALSE(now.getMouseButtonUp(0));
    EXPECT_TRUE(in.beginFrame().getMouseButtonUp(0));
}

TEST(Input, KeysAreDownInOneFrameAndUpInALaterOne) {
    for (Key k : {Key::P, Key::R, Key::Escape}) {
        SCOPED_TRACE(int(k));
        InputCollector in;
        in.keyPressed(k);
        InputState f1 = in.beginFrame();
        EXPECT_TRUE(f1.getKeyDown(k));
        EXPECT_FALSE(f1.getKeyUp(k));
        InputState f2 = in.beginFrame();  // held: neither
        EXPECT_FALSE(f2.getKeyDown(k) || f2.getKeyUp(k));
        in.keyReleased(k);
        InputState f3 = in.beginFrame();
        EXPECT_TRUE(f3.getKeyUp(k));
        EXPECT_FALSE(f3.getKeyDown(k));

        // The same collector goes on after a full press and release, so this also shows that a key
        // can be pressed again. As with a tap, the release waits one frame: f4 has the press and
        // f5 the release.
        in.keyPressed(k);  // pressed and released between two frames
        in.keyReleased(k);
        InputState f4 = in.beginFrame();
        InputState f5 = in.beginFrame();
        EXPECT_TRUE(f4.getKeyDown(k) && !f4.getKeyUp(k));
        EXPECT_TRUE(f5.getKeyUp(k) && !f5.getKeyDown(k));
        // A press of one key must not show as a press of another.
        for (Key other : {Key::P, Key::R, Key::Escape}) {
            if (other != k) {
                EXPECT_FALSE(f4.getKeyDown(other));
            }
        }
    }
}
