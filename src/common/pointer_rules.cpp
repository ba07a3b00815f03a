/*
 * Turns a press into the object under it: the press rule gives a screen point, a ray from it finds
 * the first collider, and tag and name decide whose press it was.
 */
#include "common/pointer_rules.h"

namespace pointer_rules {

host::Object* pressedObject(host::World& world, Phase phase, host::Ray& ray, host::RaycastHit& hitInfo) {
    // Without a press no ray is cast, and `ray` and `hitInfo` keep their old contents.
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

bool pressAtBelongsTo(host::World& world, host::Vec2 at, std::string_view tag, std::string_view name, host::Ray& ray,
                      host::RaycastHit& hitInfo) {
    host::Object* pressed = hitAt(world, at, ray, hitInfo);
    return pressed && pressed->tag() == tag && pressed->name() == name;
}

host::Vec3 followPointer(const host::World& world) {
    host::Vec3 p = world.screenToWorldPoint(world.input().mousePosition);
    return {p.x, p.y, -0.5f};
}

void playIfIdle(host::AudioSource& source, const host::AudioClipRef& clip) {
    // The clip is replaced even while the source is playing; only the call to play() depends on it
    // being idle.
    source.clip = clip;
    if (!source.isPlaying()) source.play();
}

}  // namespace pointer_rules
