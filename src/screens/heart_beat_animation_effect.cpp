/*
 * Pulses its object's x and y scale between the rest size and that size times intensity. The start
 * measures both ends, each update may launch one beat, and animationFlag links them: lowered while
 * a beat runs, raised again once it has ended at rest.
 */
#include "screens/heart_beat_animation_effect.h"

#include "common/player_preferences.h"

void HeartBeatAnimationEffect::describe(host::Fields<HeartBeatAnimationEffect>& f) {
    f.field("intensity", &HeartBeatAnimationEffect::intensity);
    f.field("animSpeed", &HeartBeatAnimationEffect::animSpeed);
    f.state("animationFlag", &HeartBeatAnimationEffect::animationFlag);
    f.state("startScaleX", &HeartBeatAnimationEffect::startScaleX);
    f.state("startScaleY", &HeartBeatAnimationEffect::startScaleY);
    f.state("endScaleX", &HeartBeatAnimationEffect::endScaleX);
    f.state("endScaleY", &HeartBeatAnimationEffect::endScaleY);
    // Level buttons are placed with the pulse off; the career map switches on the one it wants.
    f.property<bool>(
        "enabled", [](const HeartBeatAnimationEffect& e) { return e.enabled(); },
        [](HeartBeatAnimationEffect& e, bool on) { e.setEnabled(on); });
}

void HeartBeatAnimationEffect::onStart() {
    animationFlag = true;
    // Measured once, so the object must have its resting scale by now: a rest of 2 with intensity
    // 1.1 peaks at 2.2.
    host::Vec3 rest = object().localScale();
    startScaleX = rest.x;
    startScaleY = rest.y;
    endScaleX = startScaleX * intensity;
    endScaleY = startScaleY * intensity;
}

void HeartBeatAnimationEffect::onUpdate() {
    // Calm motion holds back new beats only; one already running finishes, and the flag stays up
    // so the pulse resumes when the preference is turned off.
    if (!animationFlag || player_preferences::calmMotion) return;  // calmer motion: no pulse
    // Lowered before the task starts, or the next frame would launch a second beat over the first.
    animationFlag = false;
    startTask(animatePulse(object().ref()), "animatePulse");
}

host::Task HeartBeatAnimationEffect::animatePulse(host::ObjectRef _btn) {
    co_await host::seconds(0.1);
    float t = 0;
    do {
        // At animSpeed 1 the growth takes about 1 / 5.5 = 0.18 seconds, the shrink below about
        // half a second.
        t += world().time().deltaTime() * 5.5f * animSpeed;
        // Read afresh at every step, so a change made to z elsewhere survives the beat.
        float z = _btn->localScale().z;
        _btn->setLocalScale({host::smoothStep(startScaleX, endScaleX, t), host::smoothStep(startScaleY, endScaleY, t), z});
        co_await host::nextFrame();
    } while (t <= 1);

    if (_btn->localScale().x >= endScaleX) {
        float r = 0;
        do {
            r += world().time().deltaTime() * 2.0f * animSpeed;
            float z = _btn->localScale().z;
            _btn->setLocalScale(
                {host::smoothStep(endScaleX, startScaleX, r), host::smoothStep(endScaleY, startScaleY, r), z});
            co_await host::nextFrame();
        } while (r <= 1);
    }
    // A beat that did not end at rest (something else scaled the object) is the last one.
    if (_btn->localScale().x > startScaleX) co_return;
    co_await host::seconds(0.1);
    animationFlag = true;
}
