/*
 * Finds the object a tap landed on and answers it with an animation and a sound. The free
 * functions do the work on what they are given, and TapScreen feeds them its own fields. While
 * canTap is set, its onUpdate starts the screen's tapManager; the animation clears that flag
 * through a pointer and sets it again at its end.
 */
#include "screens/screen_taps.h"

#include <vector>

#include "common/player_preferences.h"
#include "common/pointer_rules.h"

namespace screen_taps {

host::Object* tappedObject(host::World& world, host::Ray& ray, host::RaycastHit& hitInfo) {
    return pointer_rules::pressedObject(world, pointer_rules::Phase::Ended, ray, hitInfo);
}

namespace {
// Calmer motion shows a press as the button's pictures (its own and its children's: a face
// under a collider) dimmed, for the time the pop would take.
struct Dimmed {
    host::Ref<host::Renderer> picture;
    host::Color was;
};
// Each colour is recorded before it is darkened, because undim() restores from this record. A
// channel of 1.0 becomes 0.7; alpha is kept.
std::vector<Dimmed> dim(host::Object& button) {
    std::vector<Dimmed> dimmed;
    auto add = [&](host::Object& o) {
        if (auto* r = o.get<host::Renderer>()) {
            dimmed.push_back({o.getRef<host::Renderer>(), r->material().color});
            const host::Color c = r->material().color;
            r->material().color = {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a};
        }
    };
    add(button);
    for (host::Object* child : button.children()) add(*child);
    return dimmed;
}
// A picture whose reference has become empty since dim() is skipped.
void undim(const std::vector<Dimmed>& dimmed) {
    for (const Dimmed& d : dimmed)
        if (d.picture) d.picture->material().color = d.was;
}
}  // namespace

host::Task animateButton(host::ObjectRef button, float speed, bool* canTap) {
    if (canTap) *canTap = false;
    if (player_preferences::calmMotion) {
        const std::vector<Dimmed> dimmed = dim(*button);
        // Counting to 2 matches the two halves of the pop: at speed 9 that is about 0.22 seconds.
        for (float t = 0; t <= 2;) {
            t += button->world().time().deltaTime() * speed;
            co_await host::nextFrame();
        }
        undim(dimmed);
        if (canTap) *canTap = true;
        co_return;
    }
    // The rest scale is taken once, here, and both halves work from it: an x of 2 grows to 2.2 and
    // returns to 2.
    const host::Vec3 start = button->localScale();
    const host::Vec3 target{start.x * 1.1f, start.y * 1.1f, start.z};
    host::World& world = button->world();

    float t = 0;
    do {
        t += world.time().deltaTime() * speed;
        // Read anew each frame so that z keeps whatever value it has by now.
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

// A task starts in each such frame, so tapManager must return at once when there is no tap.
void TapScreen::onUpdate() {
    if (canTap) startTask(tapManager(), "tapManager");
}

// The running task writes to this screen's canTap through the pointer; null leaves the flag alone.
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
