// Short answers to a player's action that does not go through, so that nothing fails silently:
// the thing pressed shakes ("not yet", "too dear"), an item that nothing took goes up in a puff.
#pragma once

#include "host/host.h"

namespace cues {

inline constexpr float shakeSeconds = 0.3f;

// A stepped task for the answering behaviour to start: shakes `target` sideways about its
// place for `shakeSeconds` of game time, then puts it back exactly. Gone mid-shake, it stops.
host::Task shake(host::World& world, host::ObjectRef target, float amplitude = 0.12f);

// Clones the puff template at `position` (it grows, fades and removes itself: PuffEffect) and
// plays `sound` on `source`. A missing template or source leaves that part out.
void puff(host::World& world, const host::ObjectRef& puffTemplate, host::Vec3 position, host::AudioSource* source,
          const host::AudioClipRef& sound);

}  // namespace cues

// The puff itself: over `lifetime` seconds of game time it grows to 1.6 times its size and fades
// out, then destroys its object.
class PuffEffect : public host::Behaviour {
public:
    static void describe(host::Fields<PuffEffect>& f);

    float lifetime = 0.35f;

    void onStart() override;
    host::Task grow();
};
