#include "common/cues.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "common/player_preferences.h"

namespace cues {

namespace {

// The rest place of each object while shakes on it run: a shake started mid-shake must come
// back to where the first one started, not to where the object happened to be.
struct Rest {
    host::Vec3 place;
    int shakes = 0;
};
std::map<const void*, Rest>& rests() {
    static std::map<const void*, Rest> byObject;
    return byObject;
}

// Holds the object's entry for one shake; also when the task is dropped unfinished.
class RestHold {
public:
    RestHold(const void* key, host::Vec3 now) : key_(key) {
        auto [it, added] = rests().try_emplace(key, Rest{now, 0});
        ++it->second.shakes;
        place_ = it->second.place;
    }
    ~RestHold() {
        auto it = rests().find(key_);
        if (it != rests().end() && --it->second.shakes == 0) rests().erase(it);
    }
    RestHold(const RestHold&) = delete;
    RestHold& operator=(const RestHold&) = delete;
    host::Vec3 place() const { return place_; }

private:
    const void* key_;
    host::Vec3 place_;
};

}  // namespace

host::Task shake(host::World& world, host::ObjectRef target, float amplitude) {
    // Calmer motion: the target stays still; the sound that goes with the shake still says "no".
    if (!target || player_preferences::calmMotion) co_return;
    RestHold hold(&*target, target->localPosition());
    const host::Vec3 rest = hold.place();
    host::Vec3 placed = target->localPosition();
    // Something else moving the target (a drag that starts mid-shake) ends the shake where it is.
    auto movedByOthers = [&] { return host::Vec3::distance(target->localPosition(), placed) > 1e-6f; };
    for (float t = 0; t < shakeSeconds; t += world.time().deltaTime()) {
        if (!target || movedByOthers()) co_return;
        float fade = 1 - t / shakeSeconds;
        float dx = amplitude * fade * std::sin(t * 60.0f);  // about ten swings a second
        placed = {rest.x + dx, rest.y, rest.z};
        target->setLocalPosition(placed);
        co_await host::nextFrame();
    }
    if (target && !movedByOthers()) target->setLocalPosition(rest);
}

void puff(host::World& world, const host::ObjectRef& puffTemplate, host::Vec3 position) {
    host::Object* original = puffTemplate.getOrNull();
    if (!original) return;
    world.instantiate(*original, position, host::Quat::identity()).setName(original->name());
}

host::Object* badge(host::World& world, const host::ObjectRef& badgeTemplate, host::Object* over, host::Vec3 offset) {
    host::Object* original = badgeTemplate.getOrNull();
    if (!original || !over || over->isDestroyed()) return nullptr;
    host::Object& shown = world.instantiate(*original, over->position() + offset, host::Quat::identity());
    shown.setName(original->name());
    shown.setParent(over, true);
    return &shown;
}

}  // namespace cues

void CueBadge::describe(host::Fields<CueBadge>& f) {
    f.field("lifetime", &CueBadge::lifetime);
    f.field("fadeSeconds", &CueBadge::fadeSeconds);
    f.field("rise", &CueBadge::rise);
}

void CueBadge::onStart() { startTask(show(), "show"); }

CueBadge::Look CueBadge::lookAt(float t, bool calm) const {
    constexpr float popSeconds = 0.15f;
    const float fadeFrom = lifetime - fadeSeconds;
    const float alpha = t <= fadeFrom || fadeSeconds <= 0 ? 1 : std::max(0.0f, 1 - (t - fadeFrom) / fadeSeconds);
    if (calm) return {1, 0, alpha};
    return {host::smoothStep(0.5f, 1, t / popSeconds), rise * std::min(1.0f, t / lifetime), alpha};
}

host::Task CueBadge::show() {
    const host::Vec3 size = object().localScale();
    const host::Vec3 place = object().localPosition();
    auto* renderer = object().get<host::Renderer>();
    for (float t = 0; t < lifetime; t += world().time().deltaTime()) {
        const Look look = lookAt(t, player_preferences::calmMotion);
        object().setLocalScale({size.x * look.scale, size.y * look.scale, size.z});
        object().setLocalPosition({place.x, place.y + look.rise, place.z});
        if (renderer) renderer->material().color.a = look.alpha;
        co_await host::nextFrame();
    }
    world().destroy(object());
}

void PuffEffect::describe(host::Fields<PuffEffect>& f) {
    f.field("lifetime", &PuffEffect::lifetime);
    f.field("sound", &PuffEffect::sound);
}

// Heard in the very frame the item went, not one frame after.
void PuffEffect::onCreate() {
    if (auto* source = object().get<host::AudioSource>(); source && sound) {
        source->clip = sound;
        source->play();
    }
}

void PuffEffect::onStart() { startTask(grow(), "grow"); }

host::Task PuffEffect::grow() {
    const host::Vec3 start = object().localScale();
    auto* renderer = object().get<host::Renderer>();
    for (float t = 0; t < lifetime; t += world().time().deltaTime()) {
        float k = t / lifetime;
        const float growth = player_preferences::calmMotion ? 0 : 0.6f * k;  // calmer motion: it only fades
        object().setLocalScale({start.x * (1 + growth), start.y * (1 + growth), start.z});
        if (renderer) renderer->material().color.a = 1 - k;
        co_await host::nextFrame();
    }
    world().destroy(object());
}
