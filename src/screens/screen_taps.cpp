#include "screens/screen_taps.h"

#include "common/pointer_rules.h"

namespace screen_taps {

host::Object* tappedObject(host::World& world, host::Ray& ray, host::RaycastHit& hitInfo) {
    const host::InputState& input = world.input();
    host::Vec2 screenPoint;
    if (input.touchCount() > 0 && input.touch(0).phase == host::TouchPhase::Ended)
        screenPoint = input.touch(0).position;
    else if (input.getMouseButtonUp(0))
        screenPoint = input.mousePosition;
    else
        return nullptr;
    return pointer_rules::hitAt(world, screenPoint, ray, hitInfo);
}

host::Task animateButton(host::ObjectRef button, float speed, bool* canTap) {
    if (canTap) *canTap = false;
    const host::Vec3 start = button->localScale();
    const host::Vec3 target{start.x * 1.1f, start.y * 1.1f, start.z};
    host::World& world = button->world();

    float t = 0;
    do {
        t += world.time().deltaTime() * speed;
        host::Vec3 s = button->localScale();
        button->setLocalScale({host::smoothStep(start.x, target.x, t), host::smoothStep(start.y, target.y, t), s.z});
        co_await host::nextFrame();
    } while (t <= 1);

    // Something else may have scaled the button meanwhile; then it is left as it is.
    if (button->localScale().x < target.x) co_return;
    float r = 0;
    do {
        r += world.time().deltaTime() * speed;
        host::Vec3 s = button->localScale();
        button->setLocalScale({host::smoothStep(target.x, start.x, r), host::smoothStep(target.y, start.y, r), s.z});
        co_await host::nextFrame();
    } while (r <= 1);
    if (canTap) *canTap = true;
}

void playSfx(host::AudioSource& source, const host::AudioClipRef& clip) { pointer_rules::playIfIdle(source, clip); }

}  // namespace screen_taps
