#include "screens/back_button.h"

#include "common/pointer_rules.h"
#include "common/scene_names.h"
#include "platform_bridge/platform_component.h"
#include "screens/screen_taps.h"

void BackButton::describe(host::Fields<BackButton>& f) {
    f.field("backTo", &BackButton::backTo);
    f.field("menuClickSfx", &BackButton::menuClickSfx);
    f.field("leaveDelay", &BackButton::leaveDelay);
    f.field("interstitialOnLeave", &BackButton::interstitialOnLeave);
    f.state("hitInfo", &BackButton::hitInfo);
    f.state("ray", &BackButton::ray);
}

// No blocking flag: every press starts its own task, and the first load leaves the scene.
void BackButton::onUpdate() {
    startTask(tapManager(), "tapManager");
    // The phone's back key leaves at once, without sound or wait, unless it closes a question.
    if (world().input().getKeyDown(host::Key::Escape) && !closeOpenQuestion()) goBack();
}

// Looked for only on a press of the key, so a walk over the scene's objects costs nothing.
bool BackButton::closeOpenQuestion() {
    for (host::Object* o : world().allObjects())
        if (auto* screen = o->get<TapScreen>(); screen && screen->closeOpenQuestion()) return true;
    return false;
}

void BackButton::goBack() {
    world().loadScene(backTo);
    if (interstitialOnLeave) PlatformComponent::Instance(world()).ShowInterstitial();
}

// Reacts to the press itself, not to the release as the screens' own taps do.
host::Task BackButton::tapManager() {
    host::Object* hit = pointer_rules::pressedObject(world(), pointer_rules::Phase::Began, ray, hitInfo);
    if (!hit || hit->name() != names::backButton) co_return;

    playSFX(menuClickSfx);
    makeButtonBigger(*hit);
    co_await host::seconds(leaveDelay);
    goBack();
}

void BackButton::playSFX(const host::AudioClipRef& _sfx) {
    screen_taps::playSfx(object().require<host::AudioSource>(), _sfx);
}

// Grows in x, and in z away from zero; the scene is left before it could shrink back.
void BackButton::makeButtonBigger(host::Object& _objectHit) {
    host::Vec3 s = _objectHit.localScale();
    float awayFromZero = s.z >= 0 ? 1.0f : -1.0f;
    _objectHit.setLocalScale({s.x + 0.25f, s.y, s.z + 0.25f * awayFromZero});
}
