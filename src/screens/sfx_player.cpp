/*
 * Plays a listed clip; an index outside the list throws std::out_of_range from at().
 */
#include "screens/sfx_player.h"

#include "screens/screen_taps.h"

void SfxPlayer::describe(host::Fields<SfxPlayer>& f) { f.field("Sfx", &SfxPlayer::Sfx); }

void SfxPlayer::playSfx(int index) {
    screen_taps::playSfx(object().require<host::AudioSource>(), Sfx.at(std::size_t(index)));
}
