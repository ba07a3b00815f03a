// Whether a hint's strip or hand covers what a player must see, measured on screen: the screen
// rectangles of the pictures, through the camera, at the window shapes a player plays at.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "customers/customer_controller.h"
#include "host/host.h"

namespace cover_check {

struct Shape {
    const char* name;
    int width, height;
};
inline const Shape kShapes[] = {{"4:3", 1024, 768}, {"16:9", 1280, 720}, {"21:9", 1680, 720}};

// A rectangle of the screen in pixels; rectangles that share no more than half a pixel do not
// overlap.
struct Rect {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    bool overlaps(const Rect& o) const { return x0 < o.x1 - 0.5f && o.x0 < x1 - 0.5f && y0 < o.y1 - 0.5f && o.y0 < y1 - 0.5f; }
};

inline std::ostream& operator<<(std::ostream& s, const Rect& r) {
    return s << "[" << r.x0 << ", " << r.y0 << " .. " << r.x1 << ", " << r.y1 << "]";
}

// The screen rectangle the pictures of an object and its shown children cover: each mesh's
// corners, carried through the object's transform and the camera.
inline void addPictures(host::World& world, const host::Object& o, Rect& r) {
    if (auto* renderer = o.get<host::Renderer>(); renderer && renderer->enabled) {
        const host::Vec3 m = renderer->meshSize;
        const float depth = renderer->mesh == host::MeshKind::Box ? m.z : 0;
        for (int i = 0; i < 8; ++i) {
            const host::Vec2 p = world.worldToScreenPoint(
                o.transformPoint({m.x * ((i & 1) ? 0.5f : -0.5f), m.y * ((i & 2) ? 0.5f : -0.5f), depth * ((i & 4) ? 0.5f : -0.5f)}));
            r = {std::min(r.x0, p.x), std::min(r.y0, p.y), std::max(r.x1, p.x), std::max(r.y1, p.y)};
        }
    }
    for (const host::Object* child : o.children())
        if (child->activeSelf() && !child->isDestroyed()) addPictures(world, *child, r);
}

inline Rect onScreen(host::World& world, const host::Object& o) {
    Rect r;
    addPictures(world, o, r);
    return r;
}

using Named = std::vector<std::pair<std::string, const host::Object*>>;

// The orders a player must see: the stack on the plate and every bubble shown.
inline Named orders(host::World& world) {
    Named out;
    if (const host::Object* plate = world.findWithTag("serverPlate")) out.push_back({"the plate's stack", plate});
    for (host::Object* c : world.findAllWithTag("customer"))
        if (host::Object* bubble = c->require<CustomerController>().requestBubble.getOrNull(); bubble && bubble->activeInHierarchy())
            out.push_back({c->name() + "'s order bubble", bubble});
    return out;
}

// Fails the test for each of `covers` (the strip, the hand; shown or not) that covers one of
// `mustShow` at some window shape; returns how many did. The screen is left at 1280 x 720.
inline int check(host::World& world, const Named& covers, const Named& mustShow, const std::string& when) {
    int faults = 0;
    for (const Shape& shape : kShapes) {
        world.screen().width = shape.width;
        world.screen().height = shape.height;
        for (const auto& [what, object] : mustShow) {
            const Rect keep = onScreen(world, *object);
            if (keep.empty()) continue;
            for (const auto& [name, cover] : covers) {
                if (!cover || !cover->activeInHierarchy()) continue;
                const Rect r = onScreen(world, *cover);
                if (!r.overlaps(keep)) continue;
                ADD_FAILURE() << shape.name << ", " << when << ": the " << name << " " << r << " covers " << what << " " << keep;
                ++faults;
            }
        }
    }
    world.screen().width = 1280;
    world.screen().height = 720;
    return faults;
}

}  // namespace cover_check
