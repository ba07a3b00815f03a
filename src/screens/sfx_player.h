// Plays one clip of a list by index; for scene content (an animation event, say) to call.
#pragma once

#include <vector>

#include "host/host.h"

class SfxPlayer : public host::Behaviour {
public:
    static void describe(host::Fields<SfxPlayer>& f);

    std::vector<host::AudioClipRef> Sfx;

    void playSfx(int index);
};
