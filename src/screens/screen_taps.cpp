#include "screens/screen_taps.h"

#include "common/pointer_rules.h"

namespace screen_taps {

host::Object* tappedObject(host::World& world, host::Ray& ray, host::RaycastHit& hitInfo) {
    return pointer_rules::pressedObject(world, pointer_rules::Phase::Ended, ray, hitInfo);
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

void TapScreen::onUpdate() {
    if (canTap) startTask(tapManager(), "tapManager");
}

host::Task TapScreen::animateButton(host::Object& _btn) {
    return screen_taps::animateButton(_btn.ref(), buttonAnimationSpeed, animationHoldsTaps ? &canTap : nullptr);
}

void TapScreen::playSfx(const host::AudioClipRef& _clip) {
    screen_taps::playSfx(object().require<host::AudioSource>(), _clip);
}

void TapScreen::pressButton(host::Object& button, const host::AudioClipRef& sound) {
    playSfx(sound);
    startTask(animateButton(button), "animateButton");
}
