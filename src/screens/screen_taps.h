// What every front-end screen shares: finding the object a tap landed on, the press animation
// of a tapped button and the tap sound. The main menu, the career map, the shop and the coin
// packs are TapScreens; they differ only in whether the press animation holds off further taps.
#pragma once

#include "host/host.h"

namespace screen_taps {

// A tap is the end of a touch: the first touch in its ended phase taps at its position;
// otherwise mouse button 0 going up in this frame taps at the mouse position. The ray from the
// main camera through that point and the first collider it hits are written to `ray` and
// `hitInfo`. Returns the tapped object, or null when nothing was tapped or nothing was hit.
host::Object* tappedObject(host::World& world, host::Ray& ray, host::RaycastHit& hitInfo);

// The press animation: the button grows to 1.1 times its x and y scale and shrinks back, each
// half lasting 1 / speed seconds; z is never touched. When `canTap` is given, it is cleared as
// the animation starts and set again once the shrink half has run to its end, so the screen
// ignores taps while a button animates; the career map passes none. With calmer motion the
// button does not grow: it is dimmed for the same time instead.
host::Task animateButton(host::ObjectRef button, float speed, bool* canTap);

// The tap sound: the clip is always set, but a sound that is still playing is not restarted.
void playSfx(host::AudioSource& source, const host::AudioClipRef& clip);

}  // namespace screen_taps

// The base of the four tap-driven screens: a screen looks for a new tap while `canTap` is set,
// picks it into `ray` and `hitInfo`, animates the tapped button and plays its sounds on the
// screen object's audio source. Each screen registers these fields in its own describe().
class TapScreen : public host::Behaviour {
public:
    float buttonAnimationSpeed = 9;
    bool canTap = true;  // a new tap is looked for in the next frame
    host::RaycastHit hitInfo;
    host::Ray ray;

    // Each frame a new tap is looked for while canTap is set.
    void onUpdate() override;
    // One tap: what the screen does with it, as a stepped task.
    virtual host::Task tapManager() = 0;

    // The press animation (screen_taps::animateButton); it holds off further taps unless the
    // screen said otherwise.
    host::Task animateButton(host::Object& _btn);
    void playSfx(const host::AudioClipRef& _clip);
    // A button's answer to a tap: its sound, then its press animation.
    void pressButton(host::Object& button, const host::AudioClipRef& sound);
    // The back key's first job (BackButton asks before it leaves): closes a question the screen
    // has open, spending nothing, and says whether there was one. Screens that never ask keep this.
    virtual bool closeOpenQuestion() { return false; }

protected:
    // This frame's tap (screen_taps::tappedObject), or null.
    host::Object* tappedObject() { return screen_taps::tappedObject(world(), ray, hitInfo); }
    // The career map holds its taps off by its slides and its level choice instead.
    bool animationHoldsTaps = true;
};
