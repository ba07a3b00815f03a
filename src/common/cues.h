// Short answers to a player's action that does not go through, so that nothing fails silently:
// the thing pressed shakes ("not yet", "too dear", "full"), an item that nothing took goes up in
// a puff.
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
