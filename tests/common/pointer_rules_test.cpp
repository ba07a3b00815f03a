// The four press rules of the game, one input frame at a time: which frames press, and where.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/pointer_rules.h"

namespace {

using pointer_rules::Phase;

constexpr host::Vec2 kTouchAt{100, 200};
constexpr host::Vec2 kMouseAt{300, 400};

// One frame of input: an optional first touch in some phase, and mouse button 0's edges.
host::InputState frame(std::optional<host::TouchPhase> touch, bool mouseDown, bool mouseUp) {
    host::InputState input;
    if (touch) input.touches.push_back(host::Touch{*touch, kTouchAt});
    input.mouseDown = mouseDown;
    input.mouseUp = mouseUp;
    input.mousePosition = kMouseAt;
    return input;
}

enum class Where { None, Touch, Mouse };

struct Case {
    std::string name;
    Phase phase;
    std::optional<host::TouchPhase> touch;
    bool mouseDown, mouseUp;
    Where expected;
};

class PressRule : public testing::TestWithParam<Case> {};

TEST_P(PressRule, PressesWhereTheRuleSays) {
    const Case& c = GetParam();
    std::optional<host::Vec2> at = pointer_rules::pressed(frame(c.touch, c.mouseDown, c.mouseUp), c.phase);
    switch (c.expected) {
    case Where::None:
        EXPECT_FALSE(at.has_value());
        break;
    case Where::Touch:
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(at->x, kTouchAt.x);
        EXPECT_EQ(at->y, kTouchAt.y);
        break;
    case Where::Mouse:
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(at->x, kMouseAt.x);
        EXPECT_EQ(at->y, kMouseAt.y);
        break;
    }
}

using TP = host::TouchPhase;
INSTANTIATE_TEST_SUITE_P(
    AllFour, PressRule,
    testing::Values(
        // The level's draggables: a moved touch, else the button going down.
        Case{"MovedTouch", Phase::Moved, TP::Moved, false, false, Where::Touch},
        Case{"MovedTouchWinsOverMouse", Phase::Moved, TP::Moved, true, false, Where::Touch},
        Case{"MovedBeganTouchFallsToMouseDown", Phase::Moved, TP::Began, true, false, Where::Mouse},
        Case{"MovedBeganTouchAlone", Phase::Moved, TP::Began, false, false, Where::None},
        Case{"MovedMouseUp", Phase::Moved, std::nullopt, false, true, Where::None},
        // The back button: a touch that began, else the button going down.
        Case{"BeganTouch", Phase::Began, TP::Began, false, false, Where::Touch},
        Case{"BeganMovedTouchAlone", Phase::Began, TP::Moved, false, false, Where::None},
        Case{"BeganMouseDown", Phase::Began, std::nullopt, true, false, Where::Mouse},
        // The screens' taps: a touch that ended, else the button going up.
        Case{"EndedTouch", Phase::Ended, TP::Ended, false, false, Where::Touch},
        Case{"EndedMouseUp", Phase::Ended, std::nullopt, false, true, Where::Mouse},
        Case{"EndedMouseDown", Phase::Ended, std::nullopt, true, false, Where::None},
        Case{"EndedStationaryTouch", Phase::Ended, TP::Stationary, false, false, Where::None},
        // The pause menu: the button going up only; touches are not looked at.
        Case{"MouseUp", Phase::MouseUp, std::nullopt, false, true, Where::Mouse},
        Case{"MouseUpIgnoresEndedTouch", Phase::MouseUp, TP::Ended, false, false, Where::None},
        Case{"MouseUpIgnoresMouseDown", Phase::MouseUp, std::nullopt, true, false, Where::None}),
    [](const testing::TestParamInfo<Case>& p) { return p.param.name; });

}  // namespace
