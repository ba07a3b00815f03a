// Where a hint's strip and pointing hand go so that they hide nothing the player needs: the
// stack on the plate, the order bubbles, and the things the hand points from and to. Boxes are
// rectangles of the world's x-y plane, the plane the orthographic camera looks at, so a box
// that stays clear in the world stays clear on a screen of any shape.
#pragma once

#include <optional>
#include <vector>

#include "host/host.h"

namespace hint_layout {

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    host::Vec2 centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
    Box movedBy(host::Vec2 d) const { return {x0 + d.x, y0 + d.y, x1 + d.x, y1 + d.y}; }
    // Touching edges do not overlap.
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
    // The smallest box holding both.
    Box joined(const Box& o) const;
};

// The part of the plane the object's pictures cover: its own renderer's and those of its active
// children, all the way down. Nothing when none of them draws.
std::optional<Box> pictureBox(const host::Object& o);
// The part of the plane the main camera shows (the scene's design shape, without the bars).
Box view(host::World& world);

// The hand's route for one glide: its tip goes from `from` to `to` (the same point when it
// rests instead of gliding). It points up, hanging below its tip, or, turned half round, down
// from above its tip.
struct HandRoute {
    host::Vec2 from, to;
    bool pointsDown = false;
    bool glides() const { return !(from == to); }
};

// The hand's picture around its tip: the box it covers when its fingertip is at (0, 0) and it
// points up.
struct HandShape {
    Box aroundTip;
    // The same, pointing as the route says.
    Box pointing(bool down) const { return down ? Box{-aroundTip.x1, -aroundTip.y1, -aroundTip.x0, -aroundTip.y0} : aroundTip; }
};

// The route by which the hand shows "take this, put it there" without covering, anywhere
// along the glide, the start, the target or anything in `keepClear`, inside `view`: its tip
// starts beside `start` and ends beside `target`. The shortest such route wins, the hand
// pointing up at the target from below, then down at it from above, before one beside it. When
// no glide stays clear the hand rests at the target; nothing when even that would cover
// something.
std::optional<HandRoute> routeHand(const HandShape& hand, const Box& start, const Box& target,
                                   const std::vector<Box>& keepClear, const Box& view);
// Just the resting place beside `target` (for a hint that only points at one thing).
std::optional<HandRoute> restHand(const HandShape& hand, const Box& target, const std::vector<Box>& keepClear,
                                  const Box& view);
// Every box the hand covers on its route lies inside this one.
Box sweptBox(const HandShape& hand, const HandRoute& route);
// Whether the hand covers any of `boxes` somewhere along its route.
bool routeCovers(const HandShape& hand, const HandRoute& route, const std::vector<Box>& boxes);

// Where the strip's centre goes: the spot nearest `home` where the strip (`size` its width and
// height) lies inside `view` and covers none of `keepClear` and as many of `ratherClear` as it
// can, in their order: the first matter most, the last are the first to be covered. `current` is
// kept while it stays so, so that the strip does not wander. Nothing when no spot leaves
// `keepClear` clear.
std::optional<host::Vec2> placeStrip(host::Vec2 size, host::Vec2 home, std::optional<host::Vec2> current,
                                     const std::vector<Box>& keepClear, const std::vector<Box>& ratherClear,
                                     const Box& view);

}  // namespace hint_layout
