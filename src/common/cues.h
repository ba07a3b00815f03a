// Short answers to a player's action that does not go through, so that nothing fails silently:
// the thing pressed shakes ("not yet", "too dear", "full"), an item that nothing took goes up in
// a puff. And signs that say what a sound says, for a player who cannot hear it: a badge over the
// thing (a tick when a patty or a drink is ready, a warning before a patty burns, a cross for a
// wrong order, a storm cloud for a customer leaving angry, a bell for one who has sat down).
//
// Everything here obeys calmer motion (player_preferences::calmMotion): no shake, no growth, no
// rise; what remains appears in place and fades.
#pragma once

#include "host/host.h"

namespace cues {

inline constexpr float shakeSeconds = 0.3f;

// A stepped task for the answering behaviour to start: shakes `target` sideways about its place
// for `shakeSeconds` of game time, then puts it back there. A shake started while another runs
// comes back to where the first started; gone or moved by something else mid-shake (a drag),
// the target is let be.
host::Task shake(host::World& world, host::ObjectRef target, float amplitude = 0.12f);

// Clones the puff template at `position`: it grows, fades, sounds and removes itself
// (PuffEffect). No template, no puff.
void puff(host::World& world, const host::ObjectRef& puffTemplate, host::Vec3 position);

// Clones the badge template `offset` above `over`'s position and makes it `over`'s child, so it
// follows a customer walking off (CueBadge: it shows a moment, then fades and removes itself).
// No template, or nothing to hang it on: no badge. Returns the badge, or null.
host::Object* badge(host::World& world, const host::ObjectRef& badgeTemplate, host::Object* over, host::Vec3 offset);

}  // namespace cues

// A puff: plays `sound` on its audio source, grows to 1.6 times its size and fades out over
// `lifetime` seconds of game time, then destroys its object.
class PuffEffect : public host::Behaviour {
public:
    static void describe(host::Fields<PuffEffect>& f);

    float lifetime = 0.35f;
    host::AudioClipRef sound;

    void onCreate() override;  // the sound
    void onStart() override;   // the growth
    host::Task grow();
};

// A badge over a thing: it pops up to its size and drifts up a little (with calmer motion it just
// appears where it is), stays `lifetime` seconds of game time in all, fading out over the last
// `fadeSeconds`, then destroys its object. Game time: a paused level keeps its badges.
class CueBadge : public host::Behaviour {
public:
    static void describe(host::Fields<CueBadge>& f);

    float lifetime = 1.5f;
    float fadeSeconds = 0.5f;
    float rise = 0.3f;  // world units over the lifetime, without calmer motion

    void onStart() override;
    host::Task show();

    // The badge's look at `t` seconds into its life: scale factor, rise and opacity.
    struct Look {
        float scale, rise, alpha;
    };
    Look lookAt(float t, bool calm) const;
};
