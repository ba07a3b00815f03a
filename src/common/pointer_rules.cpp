#include "common/pointer_rules.h"

namespace pointer_rules {

host::Object* pressedObject(host::World& world, host::Ray& ray, host::RaycastHit& hitInfo) {
    const host::InputState& input = world.input();
    host::Vec2 screenPoint;
    if (input.touchCount() > 0 && input.touch(0).phase == host::TouchPhase::Moved)
        screenPoint = input.touch(0).position;
    else if (input.getMouseButtonDown(0))
        screenPoint = input.mousePosition;
    else
        return nullptr;
    return hitAt(world, screenPoint, ray, hitInfo);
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
