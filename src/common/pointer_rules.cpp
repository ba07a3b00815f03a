#include "common/pointer_rules.h"

namespace pointer_rules {

std::optional<host::Vec2> pressed(const host::InputState& input, Phase phase) {
    const bool touched = input.touchCount() > 0;
    switch (phase) {
    case Phase::Moved:
        if (touched && input.touch(0).phase == host::TouchPhase::Moved) return input.touch(0).position;
        if (input.getMouseButtonDown(0)) return input.mousePosition;
        return std::nullopt;
    case Phase::Began:
        if (touched && input.touch(0).phase == host::TouchPhase::Began) return input.touch(0).position;
        if (input.getMouseButtonDown(0)) return input.mousePosition;
        return std::nullopt;
    case Phase::Ended:
        if (touched && input.touch(0).phase == host::TouchPhase::Ended) return input.touch(0).position;
        if (input.getMouseButtonUp(0)) return input.mousePosition;
        return std::nullopt;
    case Phase::MouseUp:
        if (input.getMouseButtonUp(0)) return input.mousePosition;
        return std::nullopt;
    }
    return std::nullopt;
}

host::Object* pressedObject(host::World& world, Phase phase, host::Ray& ray, host::RaycastHit& hitInfo) {
    std::optional<host::Vec2> at = pressed(world.input(), phase);
    return at ? hitAt(world, *at, ray, hitInfo) : nullptr;
}

host::Object* pressedObject(host::World& world, host::Ray& ray, host::RaycastHit& hitInfo) {
    return pressedObject(world, Phase::Moved, ray, hitInfo);
}

host::Object* hitAt(host::World& world, host::Vec2 screenPoint, host::Ray& ray, host::RaycastHit& hitInfo) {
    ray = world.screenPointToRay(screenPoint);
    hitInfo = world.raycast(ray);
    return hitInfo.object;
}

bool pressBelongsTo(host::World& world, std::string_view tag, std::string_view name, host::Ray& ray,
                    host::RaycastHit& hitInfo) {
    host::Object* pressed = pressedObject(world, ray, hitInfo);
    return pressed && pressed->tag() == tag && pressed->name() == name;
}

bool pointerHeld(const host::World& world) { return world.input().getMouseButton(0); }

bool pointerReleased(const host::World& world) {
    return world.input().touchCount() <= 0 && !world.input().getMouseButton(0);
}

host::Vec3 followPointer(const host::World& world) {
    host::Vec3 p = world.screenToWorldPoint(world.input().mousePosition);
    return {p.x, p.y, -0.5f};
}

void playIfIdle(host::AudioSource& source, const host::AudioClipRef& clip) {
    source.clip = clip;
    if (!source.isPlaying()) source.play();
}

}  // namespace pointer_rules
