#include "level/hint_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace hint_layout {

Box Box::joined(const Box& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

namespace {

// The plane box of one renderer's mesh: a quad's four corners, a box's eight.
Box meshBox(const host::Object& o, const host::Renderer& r) {
    const float depth = r.mesh == host::MeshKind::Box ? r.meshSize.z : 0;
    Box b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
          std::numeric_limits<float>::lowest()};
    for (int i = 0; i < 8; ++i) {
        const host::Vec3 w = o.transformPoint({r.meshSize.x * ((i & 1) ? 0.5f : -0.5f), r.meshSize.y * ((i & 2) ? 0.5f : -0.5f),
                                               depth * ((i & 4) ? 0.5f : -0.5f)});
        b = {std::min(b.x0, w.x), std::min(b.y0, w.y), std::max(b.x1, w.x), std::max(b.y1, w.y)};
    }
    return b;
}

void addPictures(const host::Object& o, std::optional<Box>& into) {
    if (auto* r = o.get<host::Renderer>(); r && r->enabled) {
        const Box b = meshBox(o, *r);
        into = into ? into->joined(b) : b;
    }
    for (const host::Object* child : o.children())
        if (child->activeSelf() && !child->isDestroyed()) addPictures(*child, into);
}

// Where the hand's box lies when its tip is at `tip`.
Box handAt(const Box& aroundTip, host::Vec2 tip) { return aroundTip.movedBy(tip); }

constexpr float kGap = 0.08f;  // between the hand and what it points at

enum class Side { Below, Left, Right, Above };

// The tip's place when the hand (`h` around its tip) lies on that side of `b`, a little apart
// from it. Beside a box the fingertip is level with its middle, or nearer its edge where the
// hand would hang out of the view (beside the crates along the screen's bottom edge).
host::Vec2 tipBeside(const Box& h, const Box& b, Side side, const Box& view) {
    const float inView = std::min(std::max(b.centre().y, view.y0 - h.y0), view.y1 - h.y1);
    const float besideY = std::min(std::max(inView, b.y0), b.y1);
    switch (side) {
        case Side::Below: return {b.centre().x - (h.x0 + h.x1) / 2, b.y0 - kGap - h.y1};
        case Side::Left: return {b.x0 - kGap - h.x1, besideY};
        case Side::Right: return {b.x1 + kGap - h.x0, besideY};
        case Side::Above: return {b.centre().x - (h.x0 + h.x1) / 2, b.y1 + kGap - h.y0};
    }
    return b.centre();
}

// The sides the hand may point at a target from: up at it from below, down at it from above.
Side facing(bool pointsDown) { return pointsDown ? Side::Above : Side::Below; }

// Whether the hand, its tip moving straight from a to b, covers `box` at some point: the tip
// passes through the box grown by the hand's extent (open on every side, as touching is no
// covering).
bool segmentCovers(const Box& h, host::Vec2 a, host::Vec2 b, const Box& box) {
    const std::array<float, 2> lo{box.x0 - h.x1, box.y0 - h.y1}, hi{box.x1 - h.x0, box.y1 - h.y0};
    const std::array<float, 2> from{a.x, a.y}, d{b.x - a.x, b.y - a.y};
    float t0 = 0, t1 = 1;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(d[axis]) < 1e-9f) {
            if (from[axis] <= lo[axis] || from[axis] >= hi[axis]) return false;
            continue;
        }
        float ta = (lo[axis] - from[axis]) / d[axis], tb = (hi[axis] - from[axis]) / d[axis];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 >= t1) return false;
    }
    return true;
}

float length(host::Vec2 v) { return std::hypot(v.x, v.y); }

}  // namespace

std::optional<Box> pictureBox(const host::Object& o) {
    std::optional<Box> box;
    addPictures(o, box);
    return box;
}

Box view(host::World& world) {
    host::Object* cameraObject = world.mainCamera();
    if (!cameraObject) return {};
    const auto& camera = cameraObject->require<host::Camera>();
    const float aspect = camera.designAspect > 0 ? camera.designAspect
                                                 : float(world.screen().width) / float(std::max(1, world.screen().height));
    const host::Vec3 c = cameraObject->position();
    const float half = camera.orthographicSize;
    return {c.x - half * aspect, c.y - half, c.x + half * aspect, c.y + half};
}

bool routeCovers(const HandShape& hand, const HandRoute& route, const std::vector<Box>& boxes) {
    const Box h = hand.pointing(route.pointsDown);
    return std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) { return segmentCovers(h, route.from, route.to, b); });
}

Box sweptBox(const HandShape& hand, const HandRoute& route) {
    const Box h = hand.pointing(route.pointsDown);
    return handAt(h, route.from).joined(handAt(h, route.to));
}

std::optional<HandRoute> restHand(const HandShape& hand, const Box& target, const std::vector<Box>& keepClear,
                                  const Box& view) {
    std::vector<Box> clear = keepClear;
    clear.push_back(target);
    // Up at it from below, down at it from above, then beside it.
    const std::pair<bool, Side> places[] = {{false, Side::Below}, {true, Side::Above}, {false, Side::Left},
                                            {false, Side::Right}, {true, Side::Left}, {true, Side::Right}};
    for (const auto& [down, side] : places) {
        const Box h = hand.pointing(down);
        const host::Vec2 tip = tipBeside(h, target, side, view);
        const HandRoute rest{tip, tip, down};
        if (handAt(h, tip).inside(view) && !routeCovers(hand, rest, clear)) return rest;
    }
    return std::nullopt;
}

std::optional<HandRoute> routeHand(const HandShape& hand, const Box& start, const Box& target,
                                   const std::vector<Box>& keepClear, const Box& view) {
    std::vector<Box> clear = keepClear;
    clear.push_back(start);
    clear.push_back(target);
    std::optional<HandRoute> best;
    float bestCost = std::numeric_limits<float>::max();
    for (bool down : {false, true}) {
        const Box h = hand.pointing(down);
        for (Side from : {Side::Below, Side::Left, Side::Right, Side::Above}) {
            const host::Vec2 a = tipBeside(h, start, from, view);
            if (!handAt(h, a).inside(view)) continue;
            for (Side to : {facing(down), Side::Left, Side::Right}) {
                const host::Vec2 b = tipBeside(h, target, to, view);
                const HandRoute route{a, b, down};
                if (!handAt(h, b).inside(view) || routeCovers(hand, route, clear)) continue;
                // Pointing up from below reads best, then down from above; a side approach must
                // save more than a hand's length.
                const float cost = length(b - a) + (to == facing(down) ? (down ? 0.5f : 0) : 1.5f);
                if (cost < bestCost) {
                    bestCost = cost;
                    best = route;
                }
            }
        }
    }
    return best ? best : restHand(hand, target, keepClear, view);
}

namespace {

bool stripFits(host::Vec2 size, host::Vec2 at, const std::vector<Box>& clear, const Box& view) {
    const Box strip{at.x - size.x / 2, at.y - size.y / 2, at.x + size.x / 2, at.y + size.y / 2};
    return strip.inside(view) &&
           std::none_of(clear.begin(), clear.end(), [&](const Box& b) { return strip.overlaps(b); });
}

// The spot nearest home, on a fine grid through home, where the strip fits.
std::optional<host::Vec2> nearestFit(host::Vec2 size, host::Vec2 home, const std::vector<Box>& clear, const Box& view) {
    constexpr float kStepX = 0.1f, kStepY = 0.05f;
    const int nx = int(view.width() / kStepX) + 1, ny = int(view.height() / kStepY) + 1;
    std::optional<host::Vec2> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = -nx; i <= nx; ++i)
        for (int j = -ny; j <= ny; ++j) {
            const host::Vec2 at{home.x + float(i) * kStepX, home.y + float(j) * kStepY};
            const float distance = length(at - home);
            if (distance < bestDistance && stripFits(size, at, clear, view)) {
                bestDistance = distance;
                best = at;
            }
        }
    return best;
}

}  // namespace

std::optional<host::Vec2> placeStrip(host::Vec2 size, host::Vec2 home, std::optional<host::Vec2> current,
                                     const std::vector<Box>& keepClear, const std::vector<Box>& ratherClear,
                                     const Box& view) {
    // As many of `ratherClear` as a spot can leave clear, the last given first to be let go.
    for (std::size_t kept = ratherClear.size() + 1; kept-- > 0;) {
        std::vector<Box> clear = keepClear;
        clear.insert(clear.end(), ratherClear.begin(), ratherClear.begin() + std::ptrdiff_t(kept));
        if (current && stripFits(size, *current, clear, view)) return current;
        if (auto spot = nearestFit(size, home, clear, view)) return spot;
    }
    return std::nullopt;
}

}  // namespace hint_layout
