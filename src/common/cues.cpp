#include "common/cues.h"

#include <cmath>

namespace cues {

host::Task shake(host::World& world, host::ObjectRef target, float amplitude) {
    if (!target) co_return;
    const host::Vec3 rest = target->localPosition();
    for (float t = 0; t < shakeSeconds; t += world.time().deltaTime()) {
        if (!target) co_return;
        float fade = 1 - t / shakeSeconds;
        float dx = amplitude * fade * std::sin(t * 60.0f);  // about ten swings a second
        target->setLocalPosition({rest.x + dx, rest.y, rest.z});
        co_await host::nextFrame();
    }
    if (target) target->setLocalPosition(rest);
}

void puff(host::World& world, const host::ObjectRef& puffTemplate, host::Vec3 position, host::AudioSource* source,
          const host::AudioClipRef& sound) {
    if (source && sound) {
        source->clip = sound;
        source->play();
    }
    if (host::Object* original = puffTemplate.getOrNull()) world.instantiate(*original, position, host::Quat::identity());
}

}  // namespace cues

void PuffEffect::describe(host::Fields<PuffEffect>& f) { f.field("lifetime", &PuffEffect::lifetime); }

void PuffEffect::onStart() { startTask(grow(), "grow"); }

host::Task PuffEffect::grow() {
    const host::Vec3 start = object().localScale();
    auto* renderer = object().get<host::Renderer>();
    for (float t = 0; t < lifetime; t += world().time().deltaTime()) {
        float k = t / lifetime;
        object().setLocalScale({start.x * (1 + 0.6f * k), start.y * (1 + 0.6f * k), start.z});
        if (renderer) renderer->material().color.a = 1 - k;
        co_await host::nextFrame();
    }
    world().destroy(object());
}
